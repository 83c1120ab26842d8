#pragma once

#include <cstddef>
#include <string>

// Every text of the windows and their boxes, and the command-line tool's
// lines that stand for them. The window and the boxes speak Spanish; the
// file choosers and the chants map's columns speak English. (The map's line
// diagnostics are made where the map is read; the command-line tool's usage
// is its own.)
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

inline constexpr const char* table_missing_reason =
    "el archivo es demasiado corto para contener la tabla de canticos";
// The preview only reads the executable, so its failures speak of reading.
inline std::string executable_reading_failed(const std::string& file_name) {
    return "Error al leer " + file_name;
}
inline std::string entries_would_change(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " entry would change" : " entries would change");
}

inline constexpr const char* select_exe_button = "Selecciona el ejecutable Tarvolo.exe";
inline constexpr const char* backup_checkbox = "Hacer backup de Tarvolo.exe";
inline constexpr const char* import_button = "Importar mapa de canticos";
inline constexpr const char* export_button = "Crear mapa de canticos";

}  // namespace tarvolo::texts
