#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "tarvolo/table/chant_table.hpp"
#include "tarvolo/version.hpp"

// Every text of the windows and their boxes, and the command-line tool's
// lines that stand for them. The window and the boxes speak Spanish; the
// file choosers and the chants map's columns speak English. (The
// command-line tool's usage, for people who type commands, is its own.)
namespace tarvolo::app::texts {

// A phrase about a number of things, in Spanish's three forms: for none,
// for one, and for more (the number between `many_before` and `many_after`).
struct counted_phrase {
    const char* none;
    const char* one;
    const char* many_before;
    const char* many_after;
};
inline std::string counted(std::size_t count, const counted_phrase& forms) {
    if (count == 0) {
        return forms.none;
    }
    return count == 1 ? std::string(forms.one)
                      : forms.many_before + std::to_string(count) + forms.many_after;
}
// A word after a number, in the singular for one.
inline std::string number_of(long long count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// The product's name, from the build, as the installer and the player's
// folder have it too.
inline constexpr const char* app_name = release::product_name;

// The file choosers: title, and the file-type filter's label and pattern.
inline constexpr const char* executable_chooser_title = "Select a file";
inline constexpr const char* executable_filter = "Tarvolo Executable";
inline constexpr const char* executable_pattern = "*.exe";
inline constexpr const char* map_chooser_title = "Select a CSV file";
inline constexpr const char* map_filter = "CSV file";
inline constexpr const char* map_pattern = "*.csv";
// The chooser that saves a new map under another name.
inline constexpr const char* other_map_chooser_title = "Save the CSV file as";
// Beside "Aceptar" in a box about a file written.
inline constexpr const char* open_folder = "Abrir carpeta";
// Each chooser's second filter: any file, for a map saved as .txt or a game
// renamed.
inline constexpr const char* all_files_filter = "Todos los archivos";

inline constexpr const char* select_executable_first =
    "Seleccione primero el ejecutable de Tarvolo";
inline constexpr const char* map_created = "Mapa generado";
inline constexpr const char* map_creation_failed = "Error al generar mapa";
inline constexpr const char* map_imported = "Mapa importado";
inline constexpr const char* map_reading_failed = "Error al leer mapa";
inline constexpr const char* executable_write_failed = "Error al escribir en Tarvolo.exe";
// The line after it: what fixes the cause. Administrator rights help only
// where access was denied, and only on Windows; a read-only file and a file
// gone each have their own remedy. A running game needs none here: the
// cause's line says to close it.
namespace write_advice {
inline constexpr const char* permissions = "ejecute como administrador o revise los permisos";
inline constexpr const char* read_only =
    "quite a Tarvolo.exe el atributo de solo lectura (en sus Propiedades) e int\u00e9ntelo de "
    "nuevo";
// Where no administrator and no file properties are to be had.
inline constexpr const char* check_permissions = "revise los permisos";
inline constexpr const char* read_only_file_system =
    "copie el juego a una carpeta en la que pueda escribir";
inline constexpr const char* not_found =
    "elija de nuevo el ejecutable con \u00abSelecciona el ejecutable Tarvolo.exe\u00bb";
// The command-line tool has no button to press.
inline constexpr const char* check_the_name = "compruebe el nombre del ejecutable";
}  // namespace write_advice
// The backup could not be made: the map was never at fault.
inline constexpr const char* backup_failed = "Error al hacer la copia de seguridad";
// A file too short for the table, by its own name (it may be no game at
// all: a map picked by mistake).
inline std::string table_missing_reason(const std::string& file_name) {
    return "\u00ab" + file_name + "\u00bb es demasiado corto para contener la tabla de canticos";
}
inline std::string executable_too_short(const std::string& file_name) {
    return std::string(executable_write_failed) + '\n' + table_missing_reason(file_name);
}
// The export writes such a file's map all the same, and says this.
inline std::string too_short_to_be_the_game(const std::string& file_name) {
    return "\u00ab" + file_name +
           "\u00bb es demasiado corto para ser el ejecutable del juego: el mapa muestra ceros.";
}
// The preview only reads the executable, so its failures speak of reading.
inline std::string executable_reading_failed(const std::string& file_name) {
    return "Error al leer " + file_name;
}
// The preview's lines: one per entry that would change, then how many.
//   Team ID 3: 1003 x_text.afs -> 9 0_sound.afs
//   Team ID 7: 1007 (\u00edndice de archivo 7) -> 12 x_text.afs
inline std::string archive_index_without_label(unsigned index) {
    return "(\u00edndice de archivo " + std::to_string(index) + ")";
}
inline std::string change_line(int team, const std::string& before, const std::string& after) {
    return "Team ID " + std::to_string(team) + ": " + before + " -> " + after;
}
inline std::string entries_would_change(std::size_t count) {
    return counted(count, {"No cambiar\u00eda ninguna entrada", "Cambiar\u00eda 1 entrada",
                           "Cambiar\u00edan ", " entradas"});
}

// The system could not show the file chooser.
inline constexpr const char* chooser_failed =
    "No se pudo abrir el selector de archivos: no se eligi\u00f3 nada.";

// A file named when the window starts (its argument, a file dropped on the
// program, "Open with") that cannot be selected; a line says why.
inline constexpr const char* named_file_not_selected =
    "No se pudo seleccionar el archivo indicado al abrir la herramienta.";

// What a front-end says when something it never expected was thrown.
inline constexpr const char* unexpected_failure = "Error inesperado";
inline constexpr const char* out_of_memory = "no queda memoria libre";
inline constexpr const char* internal_failure =
    "fallo interno del programa (cierre la herramienta y vuelva a abrirla)";
// A window's box when the player's folder could not be had: where the
// files go instead.
inline constexpr const char* work_folder_failed =
    "No se pudo preparar la carpeta de la herramienta en Documentos.";
inline std::string files_go_to(const std::string& folder) {
    return "Los mapas y las copias se guardar\u00e1n en \"" + folder + "\".";
}

// The Windows window program's box when its window cannot be made.
inline constexpr const char* window_not_made = "No se pudo crear la ventana de la herramienta.";

// The command-line tool, started by a double-click in a console that closes
// with it, waits for this.
inline constexpr const char* press_a_key = "Pulse una tecla para cerrar esta ventana.";

// The command-line tool's line after a failure to write in the folder it was
// started in.
inline std::string working_folder_takes_no_files(const std::string& folder) {
    return "La carpeta actual, \"" + folder +
           "\", no admite archivos nuevos: ejecute la herramienta desde una carpeta suya "
           "(por ejemplo, dentro de Documentos).";
}
// The same, where the folder it was started in has since been removed.
inline constexpr const char* working_folder_gone =
    "La carpeta actual ya no existe (se ha borrado o movido): ejecute la herramienta desde "
    "una carpeta que exista.";

// The lines that "Mapa generado" and "Mapa importado" add.
inline std::string entries_changed(std::size_t count) {
    return counted(count, {"No cambi\u00f3 ninguna entrada", "Cambi\u00f3 1 entrada", "Cambiaron ",
                           " entradas"});
}
// After the changed entries an import box lists: how many more changed.
inline constexpr std::size_t changes_listed = 10;
inline std::string more_changes(std::size_t count) {
    return "y " + std::to_string(count) + " m\u00e1s";
}
inline constexpr const char* backup_at = "Copia de seguridad: ";
// The journal that keeps every table the tool replaces, named the first
// time it keeps one of the game: the untouched game's.
inline constexpr const char* untouched_kept_at =
    "El juego sin cambios queda guardado (cerca de 1 KB por cada cambio) en: ";
// An import that changed nothing made no copy.
inline constexpr const char* copies_as_they_were =
    "No se hizo ninguna copia: las copias siguen como estaban.";
// A game on a file system that has no locks (some network drives): it was
// written all the same, but two writers at once would not wait for each
// other.
inline std::string not_held(const std::string& game) {
    return "No se pudo reservar \u00ab" + game +
           "\u00bb frente a otra importaci\u00f3n o restauraci\u00f3n: su sistema de archivos "
           "no admite bloqueos. No escriba en este juego desde dos sitios a la vez.";
}
// The way back, as each reader takes it.
inline constexpr const char* way_back_in_window =
    "Para volver atr\u00e1s: \u00abRestaurar el juego\u2026\u00bb.";
inline constexpr const char* way_back_in_command_line =
    "Para volver atr\u00e1s: tarvolo-chants restore --undo EXE (restore --list EXE muestra "
    "lo guardado).";

// A copy's date, in local time: 16/12/2026 14:09.
inline std::string date_text(std::int64_t seconds) {
    const std::time_t when = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&when);
    char text[32] = "";
    if (!local || std::strftime(text, sizeof text, "%d/%m/%Y %H:%M", local) == 0) {
        return "?";
    }
    return text;
}
// The first line of the record beside a copy, for a player who opens it.
inline std::string copy_record_heading(const std::string& game, bool untouched,
                                       const std::string& date) {
    return std::string(untouched ? "Juego sin cambios" : "\u00daltima copia de seguridad") +
           " de \"" + game + "\", hecha por " + app_name + " el " + date +
           ". Para devolverla al juego: \u00abRestaurar el juego\u2026\u00bb.";
}

// The export's question before a map that holds edits is replaced:
//   \u00ab/home/ana/Tarvolo chants map.csv\u00bb tiene cambios que no est\u00e1n en
//   Tarvolo.exe (l\u00edneas 7 y 9). \u00bfReemplazarlo con la tabla de Tarvolo.exe?
inline std::string map_has_edits(const std::string& map, const std::string& lines,
                                 const std::string& exe) {
    return "\u00ab" + map + "\u00bb tiene cambios que no est\u00e1n en " + exe + " (" + lines +
           ").";
}
// A map whose rows cannot each be told by a Team ID of their own: written
// again, only the export's three columns would be left.
inline std::string map_unmatched(const std::string& map) {
    return "\u00ab" + map +
           "\u00bb no tiene una fila por Team ID (le falta la cabecera Team ID, un Team ID "
           "est\u00e1 dos veces o hay una fila en blanco): al reemplazarlo se perder\u00edan sus "
           "dem\u00e1s columnas.";
}
inline std::string replace_map(const std::string& exe) {
    return "\u00bfReemplazarlo con la tabla de " + exe + "?";
}
// The command-line tool's last line when it keeps such a map.
inline constexpr const char* map_kept =
    "No se escribi\u00f3 nada: escriba el mapa nuevo con otro nombre con export -o ARCHIVO, o "
    "reemplace ese con --force.";

// A backup put back over the executable.
inline constexpr const char* executable_restored = "Ejecutable restaurado";
inline constexpr const char* restored_from = "Desde la copia: ";
inline constexpr const char* restore_failed = "Error al restaurar el ejecutable";
inline std::string backup_size_differs(const std::string& backup, std::uint64_t backup_size,
                                       const std::string& exe, std::uint64_t exe_size) {
    return "\u00ab" + backup + "\u00bb tiene " + std::to_string(backup_size) + " bytes y \u00ab" +
           exe + "\u00bb tiene " + std::to_string(exe_size) +
           ": no parece una copia de ese ejecutable.";
}
// A copy whose record names another game.
inline std::string copy_of_another_game(const std::string& copy, const std::string& its_game,
                                        const std::string& exe) {
    return "\u00ab" + copy + "\u00bb es una copia de \u00ab" + its_game + "\u00bb, no de \u00ab" +
           exe + "\u00bb.";
}
// A file named as the game that is one of the tool's copies: nothing is
// written into a copy.
inline std::string is_a_copy_of(const std::string& copy, const std::string& game) {
    return "\u00ab" + copy + "\u00bb es una copia de \u00ab" + game +
           "\u00bb, no el juego: elija el juego. No se escribi\u00f3 nada.";
}
inline std::string is_a_copy(const std::string& copy) {
    return "\u00ab" + copy +
           "\u00bb es una de las copias que guarda la herramienta, no el juego: elija el "
           "juego. No se escribi\u00f3 nada.";
}
// A copy of the game's size whose bytes outside the chant table differ.
inline std::string copy_of_another_build(const std::string& copy, const std::string& exe) {
    return "\u00ab" + copy + "\u00bb no es una copia de esta versi\u00f3n de \u00ab" + exe +
           "\u00bb: sus bytes fuera de la tabla de c\u00e1nticos son otros (otra versi\u00f3n "
           "del juego, o una copia editada).";
}
// A copy an earlier version made, with no record of its game.
inline constexpr const char* copy_without_record =
    "La copia no dice de qu\u00e9 juego es (la hizo una versi\u00f3n anterior de la "
    "herramienta): solo se ha comparado su tama\u00f1o.";
inline constexpr const char* restore_refused =
    "No se escribi\u00f3 nada: compruebe la copia, o rest\u00e1urela igualmente con --force.";

// The window's way back: the control, the copies offered, the question.
inline constexpr const char* restore_button = "Restaurar el juego\u2026";
inline std::string no_copies_of(const std::string& game) {
    return "No hay ninguna copia ni estado guardado de \"" + game +
           "\": la herramienta guarda la tabla de c\u00e1nticos antes de cada importaci\u00f3n "
           "o restauraci\u00f3n.";
}
inline std::string last_backup_item(const std::string& date) {
    return "\u00daltima copia de seguridad, del " + date;
}
inline std::string untouched_item(const std::string& date) {
    return "Juego sin cambios, del " + date;
}
// The states kept in the game's journal, as the way back offers them.
inline std::string untouched_state_item(const std::string& date) {
    return "Juego sin cambios, antes del primer cambio, el " + date;
}
inline std::string state_before_item(bool restore, const std::string& source,
                                     const std::string& date) {
    return std::string(restore ? "Antes de restaurar \u00ab" : "Antes de importar \u00ab") +
           source + "\u00bb, el " + date;
}
inline std::string restore_state_question(const std::string& game, const std::string& state) {
    return "\u00bfPoner en \"" + game + "\" el estado \"" + state +
           "\"? El juego volver\u00e1 a estar como estaba entonces.";
}
inline std::string unrecorded_item(const std::string& file_name) {
    return file_name + " (de una versi\u00f3n anterior)";
}
inline std::string restore_question(const std::string& game, const std::string& copy,
                                    const std::string& made) {
    return "\u00bfPoner en \"" + game + "\" la copia \"" + copy + "\" (" + made +
           ")? El juego volver\u00e1 a estar como estaba entonces.";
}
inline std::string made_on(const std::string& date) {
    return "hecha el " + date;
}
inline constexpr const char* made_by_an_earlier_version =
    "hecha por una versi\u00f3n anterior, sin registro de su juego";

// A table kept in the game's journal, put back.
inline std::string kept_original(const std::string& date) {
    return "El juego antes del primer cambio, guardado el " + date;
}
inline std::string kept_before(const std::string& source, const std::string& date) {
    return "El juego antes de escribir \u00ab" + source + "\u00bb, el " + date;
}
inline std::string no_kept_tables_of(const std::string& game) {
    return "No hay ning\u00fan estado guardado de \"" + game +
           "\": la herramienta guarda la tabla de c\u00e1nticos antes de cada importaci\u00f3n "
           "o restauraci\u00f3n.";
}

// Told at once where another import or restore holds the game.
inline std::string waiting_for_another_writer(const std::string& game) {
    return "Esperando a que termine otra importaci\u00f3n o restauraci\u00f3n de \u00ab" + game +
           "\u00bb\u2026";
}

// A game whose bytes outside the table changed since the tool last wrote it.
inline std::string changed_outside_the_table(const std::string& game, const std::string& date) {
    return game + " ha cambiado fuera de la tabla de c\u00e1nticos desde el " + date +
           ": una actualizaci\u00f3n o un parche. Lo guardado de la versi\u00f3n anterior no "
           "se le pone.";
}

// The command-line tool's restore --list.
inline std::string copies_heading(const std::string& game) {
    return "Lo guardado de \"" + game + "\":";
}
inline std::string listed_copy(const std::string& kind_and_date, const std::string& copy) {
    return "  " + kind_and_date + ": " + copy;
}
// restore without COPIA: which copy it took.
inline std::string restoring_from(const std::string& copy) {
    return "Se restaura la copia \"" + copy + "\".";
}

// The box of an import that a map row stopped:
//   Importaci\u00f3n detenida en la l\u00ednea 50 del mapa: BIN ID "70000" ...
//   Se aplicaron las 48 filas anteriores; esta fila y las 172 siguientes no.
inline std::string import_stopped_at(std::size_t line) {
    return "Importaci\u00f3n detenida en la l\u00ednea " + std::to_string(line) + " del mapa: ";
}
inline std::string rows_above(std::size_t count) {
    return counted(count, {"No se aplic\u00f3 ninguna fila", "Se aplic\u00f3 la fila anterior",
                           "Se aplicaron las ", " filas anteriores"});
}
inline std::string rows_below(std::size_t count) {
    return counted(count,
                   {"; esta fila no se aplic\u00f3.", "; esta fila y la siguiente no se aplicaron.",
                    "; esta fila y las ", " siguientes no se aplicaron."});
}

// The question asked before a map that holds surprises is imported: what was
// found, with its lines, and what importing anyway would do.
namespace findings {
inline constexpr const char* intro = "Revise el mapa antes de importarlo:";
inline constexpr const char* question = "\u00bfImportar igualmente?";
// "l\u00ednea 7", "l\u00edneas 7 y 9", "l\u00edneas 2, 3, 4, 5, 6 y 216 m\u00e1s (221 en
// total)": the first lines found, and how many in all.
inline std::string line_numbers(const std::vector<std::size_t>& first, std::size_t count) {
    if (count == 1 && !first.empty()) {
        return "l\u00ednea " + std::to_string(first.front());
    }
    std::string text = "l\u00edneas ";
    for (std::size_t i = 0; i < first.size(); ++i) {
        const bool last = i + 1 == first.size() && count == first.size();
        text += (i == 0 ? "" : last ? " y " : ", ") + std::to_string(first[i]);
    }
    if (count > first.size()) {
        text += " y " + std::to_string(count - first.size()) + " m\u00e1s (" +
                std::to_string(count) + " en total)";
    }
    return text;
}
// The same at the start of a sentence: "La l\u00ednea 7", "Las l\u00edneas 7 y 9".
inline std::string lines(const std::vector<std::size_t>& first, std::size_t count) {
    return (count == 1 && !first.empty() ? "La " : "Las ") + line_numbers(first, count);
}
inline constexpr const char* header_unnamed =
    "La l\u00ednea 1 no es la cabecera (Team ID, BIN ID, AFS FILE): se saltar\u00e1 como "
    "cabecera y no se escribir\u00e1.";
// `labels`: the four, as "0_sound.afs, 0_text.afs, ...".
inline std::string inexact_labels(const std::string& lines, std::size_t count,
                                  const std::string& labels, const std::string& written_as) {
    const bool one = count == 1;
    return lines + (one ? " tiene" : " tienen") + " un AFS FILE que no es ninguno de los cuatro (" +
           labels + "): " + (one ? "se escribir\u00e1" : "se escribir\u00e1n") + " como " +
           written_as + ".";
}
// Where the header names the columns, from 1: "2, 3 y 4".
inline std::string column_numbers(std::size_t team, std::size_t bin_id, std::size_t label) {
    return std::to_string(team) + ", " + std::to_string(bin_id) + " y " + std::to_string(label);
}
// `columns`: the column numbers.
inline std::string columns_moved(const std::string& columns) {
    return "La cabecera pone Team ID, BIN ID y AFS FILE en las columnas " + columns +
           ": se leer\u00e1n de ah\u00ed.";
}
// An executable whose table does not look like the game's; also a line of
// the export's box.
inline std::string unlikely_table(const std::string& exe, std::size_t without_archive,
                                  std::uint64_t offset) {
    return exe + " no parece el ejecutable del juego: " + std::to_string(without_archive) +
           " de las " + std::to_string(table::team_count) + " entradas de su tabla (en " +
           std::to_string(offset) + ") tienen un \u00edndice de archivo sin etiqueta.";
}
inline std::string likely_table_at(std::uint64_t offset) {
    return " En " + std::to_string(offset) +
           " s\u00ed hay una tabla que lo parece: puede ser otra versi\u00f3n del juego.";
}
inline std::string stops_at(std::size_t line, const std::string& problem) {
    return "La l\u00ednea " + std::to_string(line) +
           " detendr\u00e1 la importaci\u00f3n: " + problem + ".";
}
inline std::string rows_above(std::size_t count) {
    return counted(count, {"No se aplicar\u00e1 ninguna fila", "Se aplicar\u00e1 la fila anterior",
                           "Se aplicar\u00e1n las ", " filas anteriores"});
}
inline std::string rows_below(std::size_t count) {
    return counted(count, {"; esa fila no se aplicar\u00e1.",
                           "; esa fila y la siguiente no se aplicar\u00e1n.", "; esa fila y las ",
                           " siguientes no se aplicar\u00e1n."});
}
// The command-line tool's last line when it refuses such a map.
inline constexpr const char* nothing_written =
    "No se escribi\u00f3 nada: corrija el mapa, o imp\u00f3rtelo igualmente con --force.";
}  // namespace findings

namespace rows {
inline constexpr const char* empty_map = "el mapa est\u00e1 vac\u00edo, no tiene fila de cabecera";
inline std::string too_long(long long limit) {
    return "la fila tiene m\u00e1s de " + std::to_string(limit) + " bytes";
}
inline constexpr const char* blank_line = "hay una l\u00ednea en blanco antes de otras filas";
inline std::string too_few_fields(long long count, char separator) {
    const std::string shown = separator == '\t' ? "tabulador" : std::string(1, separator);
    return "la fila tiene " + number_of(count, "campo", "campos") + " (separados por \u00ab" +
           shown + "\u00bb) y necesita Team ID, BIN ID y AFS FILE";
}
inline std::string not_a_number(const std::string& field, const std::string& text) {
    return field + " \"" + text + "\" no es un n\u00famero entero";
}
inline std::string out_of_range(const std::string& field, const std::string& text,
                                long long highest) {
    return field + " \"" + text + "\" est\u00e1 fuera de 0-" + std::to_string(highest);
}
inline constexpr const char* unusable = "la fila no se puede usar";
}  // namespace rows

// The line an error box adds for the failure of a step on a file:
//   no se pudo <step> "<file>": <cause>
// with the cause in the user's words, or the system's own message.
inline constexpr const char* could_not = "no se pudo ";
// The file a failure names when a map came on standard input ("-"), or
// when the command line's output could not be written.
inline constexpr const char* standard_input = "la entrada est\u00e1ndar";
inline constexpr const char* standard_output = "la salida est\u00e1ndar";
namespace steps {
inline constexpr const char* open = "abrir";
inline constexpr const char* examine = "examinar";
inline constexpr const char* read = "leer";
inline constexpr const char* write = "escribir";
inline constexpr const char* flush = "guardar en el disco";
inline constexpr const char* close = "cerrar";
inline constexpr const char* replace = "sustituir";
inline constexpr const char* remove = "borrar";
inline constexpr const char* make_folder = "crear la carpeta";
}  // namespace steps
namespace causes {
inline constexpr const char* in_use =
    "el archivo est\u00e1 en uso por otro programa (cierre el juego e int\u00e9ntelo de nuevo)";
// A map that a spreadsheet holds open, and any other file held.
inline constexpr const char* map_in_use =
    "el mapa est\u00e1 abierto en otro programa (ci\u00e9rrelo en la hoja de c\u00e1lculo e "
    "int\u00e9ntelo de nuevo)";
inline constexpr const char* file_in_use =
    "el archivo est\u00e1 abierto en otro programa (ci\u00e9rrelo e int\u00e9ntelo de nuevo)";
inline constexpr const char* read_only = "el archivo es de solo lectura";
// Where read-only is said of a whole file system (a read-only mount).
inline constexpr const char* read_only_file_system = "el sistema de archivos es de solo lectura";
inline constexpr const char* access_denied = "acceso denegado";
inline constexpr const char* not_found = "el archivo o la carpeta no existe";
inline constexpr const char* disk_full = "el disco est\u00e1 lleno";
inline constexpr const char* not_regular_file = "no es un archivo normal";
inline constexpr const char* same_file = "es el propio ejecutable";
inline constexpr const char* reader_gone = "el programa que lo le\u00eda se ha cerrado";
inline constexpr const char* locked =
    "otra importaci\u00f3n o restauraci\u00f3n lo est\u00e1 escribiendo (espere a que termine e "
    "int\u00e9ntelo de nuevo)";
inline constexpr const char* already_exists = "ya existe";
inline constexpr const char* name_too_long = "el nombre o la ruta es demasiado largo";
inline constexpr const char* too_many_links =
    "la ruta tiene demasiados enlaces simb\u00f3licos, o forman un c\u00edrculo";
inline constexpr const char* device_failure =
    "el disco no se pudo leer o escribir (puede estar da\u00f1ado o desconectado)";
inline constexpr const char* not_ready =
    "la unidad no est\u00e1 disponible (compruebe que el disco est\u00e9 conectado)";
inline constexpr const char* too_many_open_files =
    "hay demasiados archivos abiertos (cierre alg\u00fan programa e int\u00e9ntelo de nuevo)";
inline constexpr const char* out_of_memory =
    "no queda memoria libre (cierre alg\u00fan programa e int\u00e9ntelo de nuevo)";
inline constexpr const char* not_supported = "el sistema de archivos no lo permite";
inline constexpr const char* network_lost = "se perdi\u00f3 la conexi\u00f3n con la unidad de red";
// Any other cause, by the system's number for it.
inline std::string system_error(int code) {
    return "error inesperado del sistema (c\u00f3digo " + std::to_string(code) + ")";
}
}  // namespace causes

// The command-line tool's own words: its help, its usage errors. The
// commands, the options and the chants map's columns keep their names.
namespace command_line {
inline constexpr const char* program = "tarvolo-chants";
inline constexpr const char* usage_heading = "Uso:";
inline constexpr const char* commands_heading = "\u00d3rdenes:";
inline constexpr const char* about =
    "Ve y cambia qu\u00e9 c\u00e1ntico tiene cada equipo en el ejecutable de Tarvolo.\n";
// The usage lines, after the program's name.
inline constexpr const char* export_usage = "export [-f] [-o ARCHIVO] [--] EXE";
inline constexpr const char* import_usage = "import [-b] [-f] [-q] [--] EXE MAP";
inline constexpr const char* diff_usage = "diff [--format=tsv] [--] EXE MAP";
inline constexpr const char* restore_usage =
    "restore [-f | --list | --undo | --original] [--] EXE [COPIA]";
inline constexpr const char* other_usages[] = {"help [ORDEN]", "--help | --version"};
inline constexpr const char* export_help =
    "  export EXE          escribe la tabla de c\u00e1nticos de EXE en\n"
    "                      \"<nombre> chants map.csv\", en la carpeta actual; un mapa\n"
    "                      con cambios que EXE no tiene no se reemplaza\n"
    "    -f, --force       reemplaza ese mapa\n"
    "    -o, --output ARCHIVO\n"
    "                      escribe el mapa en ARCHIVO; con -, en la salida\n"
    "                      est\u00e1ndar\n";
inline constexpr const char* import_help =
    "  import EXE MAP      escribe en EXE las entradas que lista el mapa MAP; antes\n"
    "                      lee el mapa entero, y un mapa con algo que revisar (una\n"
    "                      primera fila que no es la cabecera, un AFS FILE que no es\n"
    "                      ninguno de los cuatro, una fila que detendr\u00eda la\n"
    "                      importaci\u00f3n a medias) se explica y no se escribe nada\n"
    "    -b, --backup      antes copia EXE en \"<nombre>.bak\", en la carpeta actual\n"
    "                      (si es de otro juego, con la carpeta de EXE en el nombre).\n"
    "                      La primera vez que escribe en EXE guarda el juego sin\n"
    "                      cambios en ~/Documents/Tarvolo Chants Tool, y no lo\n"
    "                      reemplaza nunca. Si nada cambia, no copia nada.\n"
    "    -f, --force       importa ese mapa tal como se lee\n"
    "    -q, --quiet       no lista las entradas que cambiaron, solo cu\u00e1ntas\n"
    "                      MAP puede ser -, la entrada est\u00e1ndar, o una tuber\u00eda.\n";
inline constexpr const char* diff_help =
    "  diff EXE MAP        muestra lo que import encontrar\u00eda en MAP y lo que\n"
    "                      cambiar\u00eda en EXE, una l\u00ednea por entrada en la salida\n"
    "                      est\u00e1ndar (lo dem\u00e1s, en la de errores); no escribe\n"
    "                      nada. Termina como import sin -f: 1, 3, 4 o 6; si no, 5\n"
    "                      si cambiar\u00eda alguna entrada y 0 si ninguna.\n"
    "    --format=tsv      una l\u00ednea por cambio, separada por tabuladores: Team ID,\n"
    "                      BIN ID y archivo de antes, BIN ID y archivo de despu\u00e9s.\n"
    "                      MAP puede ser -, la entrada est\u00e1ndar, o una tuber\u00eda.\n";
inline constexpr const char* restore_help =
    "  restore EXE [COPIA] pone la copia COPIA en lugar de EXE (en el archivo al que\n"
    "                      lleve, si EXE es un enlace); sin COPIA, la \u00faltima copia\n"
    "                      de seguridad de EXE, en la carpeta actual o en\n"
    "                      ~/Documents/Tarvolo Chants Tool\n"
    "    --list            muestra las copias de EXE, con sus fechas, y no escribe\n"
    "    -f, --force       la restaura aunque sea de otro juego o de otro tama\u00f1o\n"
    "    --undo            deshace la \u00faltima importaci\u00f3n o restauraci\u00f3n de EXE:\n"
    "                      vuelve a poner la tabla de c\u00e1nticos que ten\u00eda antes\n"
    "    --original        pone la tabla de c\u00e1nticos que ten\u00eda el juego antes del\n"
    "                      primer cambio de la herramienta, aunque se haya movido o\n"
    "                      renombrado desde entonces. Cada tabla reemplazada se\n"
    "                      guarda (menos de un kilobyte) en\n"
    "                      ~/.local/share/tarvolo-chants-tool\n";
inline constexpr const char* help_help =
    "  help [ORDEN]        muestra esta ayuda, o la de una orden\n";
inline constexpr const char* options =
    "Opciones:\n"
    "  --                  termina las opciones: un nombre de archivo despu\u00e9s puede\n"
    "                      empezar por -\n"
    "  -h, --help          muestra esta ayuda; ORDEN --help, la de una orden\n"
    "  -V, --version       muestra la versi\u00f3n\n"
    "  Las opciones cortas se pueden juntar (-bf), y su valor pegado (-oARCHIVO,\n"
    "  --output=ARCHIVO).\n";
inline constexpr const char* exit_statuses =
    "Estado de salida: 0 bien, 1 un archivo no se pudo leer o escribir, 2 orden mal\n"
    "escrita, 3 una fila del mapa detuvo la importaci\u00f3n, 4 hay algo que revisar\n"
    "y no se escribi\u00f3 nada (v\u00e9ase --force), 5 diff: cambiar\u00eda alguna entrada,\n"
    "6 otra importaci\u00f3n o restauraci\u00f3n escrib\u00eda el juego y no termin\u00f3 a "
    "tiempo.\n"
    "Los errores y lo que hay que revisar van a la salida de errores, cada l\u00ednea\n"
    "tras \"tarvolo-chants: \".\n";
// Usage errors, then where help is.
inline constexpr const char* missing_command = "falta la orden";
inline std::string unknown_command(const std::string& name) {
    return "orden desconocida \"" + name + "\"";
}
inline std::string unknown_option(const std::string& option) {
    return "opci\u00f3n desconocida \"" + option + "\"";
}
inline std::string unknown_option_for(const std::string& option, const std::string& command) {
    return unknown_option(option) + " para " + command;
}
inline std::string extra_after(const std::string& extra, const std::string& option) {
    return "sobra \"" + extra + "\" tras " + option;
}
inline std::string one_command_only(const std::string& help) {
    return help + " admite una sola orden";
}
inline std::string needs_a_file(const std::string& option) {
    return option + " necesita un archivo (o -, la salida est\u00e1ndar)";
}
inline std::string needs_a_format(const std::string& option) {
    return option + " necesita un formato: tsv";
}
inline std::string unknown_format(const std::string& format) {
    return "formato desconocido \"" + format + "\": solo tsv";
}
inline constexpr const char* empty_file_name = "un nombre de archivo vac\u00edo";
inline constexpr const char* exe = "EXE";
inline constexpr const char* exe_and_map = "EXE y MAP";
inline constexpr const char* exe_and_maybe_copy = "EXE y quiz\u00e1 COPIA";
inline std::string needs_files(const std::string& command, const std::string& files,
                               std::size_t count) {
    return command + " necesita " + files + ", no " +
           number_of(static_cast<long long>(count), "nombre de archivo", "nombres de archivo");
}
inline std::string list_takes_exe_alone(const std::string& command) {
    return command + " --list necesita solo EXE, sin COPIA ni --force";
}
inline std::string kept_table_takes_exe_alone(const std::string& option) {
    return "restore " + option +
           " necesita solo EXE, sin COPIA, --force ni otra de --undo y "
           "--original";
}
inline constexpr const char* standard_input_only_as_map =
    "\"-\" (la entrada est\u00e1ndar) solo vale como MAP de import o diff";
inline std::string try_help() {
    return std::string("Pruebe '") + program + " --help' para m\u00e1s informaci\u00f3n.";
}
}  // namespace command_line

// The Qt window program's own words on a terminal: its help, its usage
// errors, and why no window could be shown.
namespace window_program {
inline constexpr const char* program = "tarvolo-chants-tool";
inline constexpr const char* usage =
    "Uso: tarvolo-chants-tool [--from-menu] [--] [EXE] | --help | --version\n";
inline constexpr const char* help =
    "Abre la ventana de Tarvolo Chants Tool, que exporta la tabla de c\u00e1nticos del\n"
    "ejecutable de Tarvolo a un mapa de c\u00e1nticos e importa el mapa editado. Lo\n"
    "mismo desde una terminal: tarvolo-chants --help.\n"
    "Con EXE, empieza con ese archivo seleccionado, como si se hubiera elegido\n"
    "(\"Abrir con\" en un gestor de archivos hace lo mismo).\n"
    "Trabaja en la carpeta desde la que se abre; abierta desde el men\u00fa del\n"
    "escritorio (--from-menu), o donde no puede escribir, trabaja en\n"
    "~/Documents/Tarvolo Chants Tool (la carpeta de documentos del escritorio).\n";
inline constexpr const char* no_display =
    "no se puede mostrar la ventana: no hay pantalla (\u00bfest\u00e1n DISPLAY o "
    "WAYLAND_DISPLAY?)";
// `package`: the one that holds Qt's platform plugin on this system, where
// the build found it.
inline std::string no_platform_plugin(const std::string& package) {
    return "no se puede mostrar la ventana: Qt no pudo cargar su complemento de plataforma "
           "(instale o reinstale " +
           (package.empty() ? std::string("los paquetes de Qt") : "el paquete " + package) + ")";
}
inline std::string unknown_option(const std::string& option) {
    return "opci\u00f3n desconocida \"" + option + "\"";
}
inline std::string one_file_only(const std::string& extra) {
    return "sobra \"" + extra + "\": solo se abre un EXE";
}
}  // namespace window_program

inline constexpr const char* select_exe_button = "Selecciona el ejecutable Tarvolo.exe";
inline constexpr const char* backup_checkbox = "Hacer backup de Tarvolo.exe";
inline constexpr const char* import_button = "Importar mapa de canticos";
inline constexpr const char* export_button = "Crear mapa de canticos";

}  // namespace tarvolo::app::texts
