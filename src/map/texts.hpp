#pragma once

// Every text the tool shows. The window and the boxes speak Spanish; the
// file choosers and the chants map's columns speak English.
namespace tarvolo::texts {

inline constexpr const char* app_name = "Tarvolo Chants Tool";

inline constexpr const char* select_executable_first =
    "Seleccione primero el ejecutable de Tarvolo";
inline constexpr const char* map_created = "Mapa generado";
inline constexpr const char* map_creation_failed = "Error al generar mapa";
inline constexpr const char* map_imported = "Mapa importado";
inline constexpr const char* map_reading_failed = "Error al leer mapa";
inline constexpr const char* executable_write_failed =
    "Error al escribir en Tarvolo.exe\n"
    "ejecute como administrador o revise los permisos";
inline constexpr const char* executable_too_short =
    "Error al escribir en Tarvolo.exe\n"
    "el archivo es demasiado corto para contener la tabla de canticos";

inline constexpr const char* select_exe_button = "Selecciona el ejecutable Tarvolo.exe";
inline constexpr const char* backup_checkbox = "Hacer backup de Tarvolo.exe";
inline constexpr const char* import_button = "Importar mapa de canticos";
inline constexpr const char* export_button = "Crear mapa de canticos";

}  // namespace tarvolo::texts
