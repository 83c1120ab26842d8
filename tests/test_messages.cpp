/*
 * Builds the outcomes of exports, imports, previews and restores by hand, touching no game file,
 * and compares the Spanish text and the kind of box they turn into with what the user should read.
 * Small builders each fill one result struct; a long table feeds these to message_for, and later
 * tests go through report, question_for, findings_lines and the texts functions. Most expectations
 * are whole literals, so a change of wording in the texts has to be followed here. The builders'
 * own values, such as the error number 5 or "juego.exe", turn up again in those literals and must
 * change with them. The one process-wide setting changed is the C locale, which the system error
 * test sets back to "C".
 */
#include "tarvolo/app/messages.hpp"

#include <cerrno>
#include <clocale>

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace tarvolo {
namespace {

using kind = message::kind;
using system::failure_cause;
using system::file_step;
using problem = malformed_data::problem;

using export_ended = export_result::ended;
using check_ended = check_result::ended;
using import_ended = import_result::ended;
using restore_ended = restore_result::ended;

// The role decides how a cause is worded, not only which file is meant. With in_use, the
// executable's text says to close the game, the map's to close it in the spreadsheet, and the
// backup's just to close it. Cases that leave the default get the executable's wording even when
// the file named is a map or a backup.
file_failure failure_of(file_step step, const char* file, failure_cause cause,
                        file_role role = file_role::executable) {
    // The 5 is the system's error number. It reaches the user only where the cause is `other`, as
    // "(código 5)" in map_unreadable and examine_failed; the causes with words of their own leave
    // it out.
    return file_failure(system::io_failure(step, file, cause, 5), role);
}

// The executable of the result stays "juego.exe" whatever `file` says, since `file` names only
// what the failing step was working on. In map_held_open the step fails on a CSV while the export
// is still one of juego.exe.
export_result export_failed(file_step step, const char* file, failure_cause cause,
                            file_role role = file_role::executable) {
    // The third member, the map's path, is left at its default: a failed export has no map to tell
    // of, and the message is made from `failure`, which is set next.
    export_result ended{export_ended::failed, "juego.exe"};
    ended.failure = failure_of(step, file, cause, role);
    return ended;
}

// `how` picks the heading and the step and cause pick the lines below it, so one cause can be
// tried under several headings. not_found, for instance, gives "Error al hacer la copia de
// seguridad" with copy_failed, but with write_failed it gives the writing error and, between
// heading and cause, a line of advice.
import_result import_failed(import_ended how, file_step step, const char* file, failure_cause cause,
                            file_role role = file_role::executable) {
    // `how` has to be an ending that reports a failure, for `failure` is filled in whatever it is.
    import_result ended{how, "juego.exe"};
    ended.failure = failure_of(step, file, cause, role);
    return ended;
}

// A plain success: neither `failure` nor `unlikely` is set, so the message is the heading and the
// map's path and nothing more. created_unlike_the_game starts from this and adds to it.
export_result created(const char* map) {
    return {export_ended::created, "juego.exe", map};
}

// `count` entries changed, each Team ID t from 1000 + t in x_text.afs to t
// in 0_sound.afs.
std::vector<entry_change> changes_of(int count) {
    std::vector<entry_change> changes;
    for (int t = 0; t < count; ++t) {
        // The result of team_id::from is dereferenced without a check, so t has to be an ID it
        // accepts; the messages give the range as 0-220, and the largest count used here is 12.
        // The first pair is the entry before, the second the entry after: t = 2 gives {1002, 3}
        // and {2, 0}, told as "Team ID 2: 1002 x_text.afs -> 2 0_sound.afs". The casts are there
        // because braces refuse to narrow an int.
        changes.push_back({*team_id::from(t),
                           {static_cast<std::uint16_t>(1000 + t), 3},
                           {static_cast<std::uint16_t>(t), 0}});
    }
    return changes;
}

// An import that kept the table it replaced in `journal`, the untouched
// game's where `first`.
import_result imported(int changed, const char* backup = "", const char* journal = "",
                       bool first = false) {
    // `backup` and `journal` are told apart in the message. A backup gets its own "Copia de
    // seguridad" line, while the journal's path is shown only where `first` is true, with the
    // words "El juego sin cambios queda guardado". imported_with_backup passes a journal without
    // `first`, and its text does not mention that path.
    import_result ended{import_ended::imported, "juego.exe"};
    ended.changes = changes_of(changed);
    ended.backup = backup;
    ended.journal = journal;
    ended.untouched_kept = first;
    return ended;
}

import_result stopped(malformed_data row, std::size_t applied, std::size_t left,
                      char separator = ',') {
    import_result ended{import_ended::stopped, "juego.exe"};
    // The separator matters to one message alone in the table below: too_few_fields quotes it, as
    // «;», to show how the row was split.
    ended.stop = import_stop{std::move(row), separator, applied, left};
    return ended;
}

// Takes a finished result by value and hands back the copy, so it can wrap what any builder above
// for imports returns. That is how the lines on the backup and the way back are tried after a
// stopped import and after a failed write, where the user needs them most.
import_result with_backup(import_result ended) {
    ended.backup = "C:\\Juegos\\Tarvolo.bak";
    return ended;
}

// `likely` is the place of another table that does look like the game's. With nullopt the message
// ends after the count of unlabelled entries; with 7196376 it goes on to say that a table there
// looks right and that this may be another version of the game.
export_result created_unlike_the_game(std::optional<std::uint64_t> likely) {
    export_result ended = created("/home/ana/other chants map.csv");
    // A full path is given on purpose: the message names the executable by its last part,
    // "other.exe", while the map is told with its whole path.
    ended.executable = "/home/ana/other.exe";
    // In order: the entries whose archive index has no label, where the table was read, and the
    // likelier place if there is one. They become "219 de las 221 entradas de su tabla (en
    // 7205160)".
    ended.unlikely = unlikely_table{219, 7205160, likely};
    return ended;
}

// The game comes first and the copy second, as in the result struct. Both are plain strings, so
// swapping them would compile and only show in the text, where the game is on the second line and
// the copy after "Desde la copia".
restore_result restored(restore_ended how, const char* game, const char* copy) {
    restore_result ended{how, game, copy};
    if (how == restore_ended::refused) {
        // The copy's size comes first, then the game's: the message reads that the copy has 100
        // bytes and the executable 22793412. The sizes are set for a refusal only, as the
        // successful and copy_is_the_game texts do not use them.
        ended.sizes = size_mismatch{100, 22793412};
    }
    return ended;
}

// The user asked for a backup but the import changed nothing, so none was made. The flag adds the
// sentence saying that the copies stay as they were; without it the same import ends at "No cambió
// ninguna entrada", as in imported_none.
import_result imported_nothing_ticked() {
    import_result ended = imported(0);
    ended.backup_skipped = true;
    return ended;
}

// Two separate additions to a plain restore are tried at once: the warning that the copy does not
// say which game it belongs to, so that only its size was compared, and the line telling where the
// untouched game is kept.
restore_result restored_unrecorded() {
    restore_result ended =
        restored(restore_ended::restored, "/juegos/Tarvolo.exe", "/home/ana/Tarvolo.bak");
    ended.unrecorded_copy = true;
    // The journal is set together with untouched_kept, since the line about the untouched game
    // needs both: the flag calls for it and the path is what it shows.
    ended.journal = "/home/ana/.local/share/tarvolo-chants-tool/22793412-0123.journal";
    ended.untouched_kept = true;
    return ended;
}

// The ending is `refused`, as for a copy of the wrong size, but here `other_game` is set and
// `sizes` is not. The message then names the game the copy was made from instead of comparing
// sizes, so one ending has two texts, chosen by which field is filled.
restore_result restored_of_another_game() {
    restore_result ended{restore_ended::refused, "/juegos/Tarvolo.exe", "/home/ana/Tarvolo.bak"};
    ended.other_game = "/mods/Tarvolo.exe";
    return ended;
}

// `file` serves both as the game being restored and as the file the step failed on, so this suits
// failures on the executable itself. The role is left at its default, which is the executable.
restore_result restore_failed(file_step step, const char* file, failure_cause cause) {
    restore_result ended{restore_ended::failed, file};
    ended.failure = failure_of(step, file, cause);
    return ended;
}

// `told` is the finished message: message_for runs while the list of cases is built, not in the
// test's body. An exception thrown there would therefore not be reported as a failure of its one
// case.
struct message_case {
    const char* name;
    message told;
    kind shown_as;
    std::string text;
};

// GoogleTest finds PrintTo by the argument's namespace, so it has to stay beside the type. Without
// it a failure would print the struct as raw bytes; with it, the case's name. The same holds for
// the other overloads further down.
void PrintTo(const message_case& c, std::ostream* os) {
    *os << c.name;
}

// Adds nothing to the GoogleTest base; it exists so that the suite has a name and a parameter
// type.
class Messages : public ::testing::TestWithParam<message_case> {};

// Every text the user can be told, letter for letter.
TEST_P(Messages, TellEachOutcomeInItsOwnWords) {
    // The kind is checked apart from the text because it decides how the text is shown:
    // information, error, or `none` for a cancelled or declined import, which leaves nothing to
    // tell.
    EXPECT_EQ(GetParam().told.shown_as, GetParam().shown_as);
    EXPECT_EQ(GetParam().told.text, GetParam().text);
}

// Administrators and file properties are Windows' own: elsewhere the
// remedies speak of permissions and of the file system.
#ifdef _WIN32
const std::string write_error =
    "Error al escribir en Tarvolo.exe\nejecute como administrador o revise los permisos\n";
// Unlike write_error, which ends in a line break so that a case can add its own cause, this is the
// whole message, cause included. The advice and the cause both differ by platform: here a file's
// attribute can be cleared, elsewhere the whole file system is read-only and the game has to be
// copied out of it.
const std::string read_only_write_error =
    "Error al escribir en Tarvolo.exe\nquite a Tarvolo.exe el atributo de solo lectura (en sus "
    "Propiedades) e int\u00e9ntelo de nuevo\nno se pudo abrir \"juego.exe\": el archivo es de "
    "solo lectura";
// The cause on its own, for a message that has no advice on writing before it: make_folder_failed
// puts it after the folder's name.
const std::string read_only_cause = "el archivo es de solo lectura";
#else
// Has to end in a line break, as the Windows one does: write_failed_denied and
// write_failed_after_a_backup append "no se pudo escribir" and the rest straight to it.
const std::string write_error = "Error al escribir en Tarvolo.exe\nrevise los permisos\n";
// The same name as in the Windows branch, so that the table of cases needs no condition of its
// own; a string added to one branch has to be added to the other.
const std::string read_only_write_error =
    "Error al escribir en Tarvolo.exe\ncopie el juego a una carpeta en la que pueda "
    "escribir\nno se pudo abrir \"juego.exe\": el sistema de archivos es de solo lectura";
// Has to match the end of read_only_write_error above, since both come from the same
// failure_cause::read_only.
const std::string read_only_cause = "el sistema de archivos es de solo lectura";
#endif

// case_name turns the first field into part of the test's name, so it has to be unique in the list
// and hold only letters, digits and underscores. Several neighbours differ in little more than one
// field, which makes a failure easy to place: created_unlike_the_game and created_of_another_build
// differ in the likelier table alone, and imported_none, imported_one and imported_with_backup
// step through 0, 1 and 2 changes because Spanish words each differently. A new ending, cause or
// problem needs its own case, as nothing here checks that the list is complete.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Messages,
    ::testing::Values(
        message_case{"created", message_for(created("/home/ana/Tarvolo chants map.csv")),
                     kind::information, "Mapa generado\n/home/ana/Tarvolo chants map.csv"},
        message_case{"imported_none", message_for(imported(0)), kind::information,
                     "Mapa importado\nNo cambi\u00f3 ninguna entrada"},
        message_case{"imported_one", message_for(imported(1)), kind::information,
                     "Mapa importado\nCambi\u00f3 1 entrada\nTeam ID 0: 1000 x_text.afs -> 0 "
                     "0_sound.afs"},
        message_case{
            "imported_with_backup",
            message_for(imported(
                2, "C:\\Juegos\\Tarvolo.bak",
                "C:\\Users\\ana\\AppData\\Local\\Tarvolo Chants Tool\\22793412-0123.journal")),
            kind::information,
            "Mapa importado\nCambiaron 2 entradas\nTeam ID 0: 1000 x_text.afs -> 0 "
            "0_sound.afs\nTeam ID 1: 1001 x_text.afs -> 1 0_sound.afs\nCopia de seguridad: "
            "C:\\Juegos\\Tarvolo.bak\nPara volver atr\u00e1s: \u00abRestaurar el "
            "juego\u2026\u00bb."},
        message_case{
            "imported_with_the_first_backup",
            message_for(imported(
                3, "C:\\Juegos\\Tarvolo.bak",
                "C:\\Users\\ana\\AppData\\Local\\Tarvolo Chants Tool\\22793412-0123.journal",
                true)),
            kind::information,
            "Mapa importado\nCambiaron 3 entradas\nTeam ID 0: 1000 x_text.afs -> 0 "
            "0_sound.afs\nTeam ID 1: 1001 x_text.afs -> 1 0_sound.afs\nTeam ID 2: 1002 "
            "x_text.afs -> 2 0_sound.afs\nCopia de seguridad: "
            "C:\\Juegos\\Tarvolo.bak\nEl juego sin cambios queda guardado (cerca de 1 KB por "
            "cada cambio) en: C:\\Users\\ana\\AppData\\Local\\Tarvolo Chants "
            "Tool\\22793412-0123.journal\nPara volver atr\u00e1s: "
            "\u00abRestaurar el juego\u2026\u00bb."},
        message_case{"imported_nothing_with_the_box_ticked", message_for(imported_nothing_ticked()),
                     kind::information,
                     "Mapa importado\nNo cambi\u00f3 ninguna entrada\nNo se hizo ninguna "
                     "copia: las copias siguen como estaban."},
        message_case{"created_unlike_the_game", message_for(created_unlike_the_game(std::nullopt)),
                     kind::information,
                     "Mapa generado\n/home/ana/other chants map.csv\nother.exe no parece el "
                     "ejecutable del juego: 219 de las 221 entradas de su tabla (en 7205160) "
                     "tienen un \u00edndice de archivo sin etiqueta."},
        message_case{"created_of_another_build", message_for(created_unlike_the_game(7196376)),
                     kind::information,
                     "Mapa generado\n/home/ana/other chants map.csv\nother.exe no parece el "
                     "ejecutable del juego: 219 de las 221 entradas de su tabla (en 7205160) "
                     "tienen un \u00edndice de archivo sin etiqueta. En 7196376 s\u00ed hay una "
                     "tabla que lo parece: puede ser otra versi\u00f3n del juego."},
        message_case{"restored",
                     message_for(restored(restore_ended::restored, "/juegos/Tarvolo.exe",
                                          "/home/ana/Tarvolo original.bak")),
                     kind::information,
                     "Ejecutable restaurado\n/juegos/Tarvolo.exe\nDesde la copia: "
                     "/home/ana/Tarvolo original.bak"},
        message_case{"restore_of_another_size",
                     message_for(restored(restore_ended::refused, "/juegos/Tarvolo.exe",
                                          "/home/ana/Tarvolo.bak")),
                     kind::error,
                     "\u00ab/home/ana/Tarvolo.bak\u00bb tiene 100 bytes y "
                     "\u00ab/juegos/Tarvolo.exe\u00bb tiene 22793412: no parece una copia de ese "
                     "ejecutable."},
        message_case{
            "restored_from_a_copy_of_no_game", message_for(restored_unrecorded()),
            kind::information,
            "Ejecutable restaurado\n/juegos/Tarvolo.exe\nDesde la copia: "
            "/home/ana/Tarvolo.bak\nLa copia no dice de qu\u00e9 juego es (la hizo una "
            "versi\u00f3n anterior de la herramienta): solo se ha comparado su "
            "tama\u00f1o.\nEl juego sin cambios queda guardado (cerca de 1 KB por "
            "cada cambio) en: /home/ana/.local/share/tarvolo-chants-tool/22793412-0123.journal"},
        message_case{"restore_of_another_games_copy", message_for(restored_of_another_game()),
                     kind::error,
                     "\u00ab/home/ana/Tarvolo.bak\u00bb es una copia de "
                     "\u00ab/mods/Tarvolo.exe\u00bb, no de \u00ab/juegos/Tarvolo.exe\u00bb."},
        message_case{"restore_while_another_writes",
                     message_for(restore_failed(file_step::open, "/juegos/Tarvolo.exe",
                                                failure_cause::locked)),
                     kind::error,
                     "Error al restaurar el ejecutable\nno se pudo abrir \"/juegos/Tarvolo.exe\": "
                     "otra importaci\u00f3n o restauraci\u00f3n lo est\u00e1 escribiendo (espere "
                     "a que termine e int\u00e9ntelo de nuevo)"},
        message_case{"restore_of_no_copies",
                     message_for(restore_result{restore_ended::no_copies, "/juegos/Tarvolo.exe"}),
                     kind::information,
                     "No hay ninguna copia ni estado guardado de \"/juegos/Tarvolo.exe\": la "
                     "herramienta guarda la tabla de c\u00e1nticos antes de cada "
                     "importaci\u00f3n o restauraci\u00f3n."},
        message_case{"restore_of_the_executable_itself",
                     message_for(restored(restore_ended::copy_is_the_game, "/juegos/Tarvolo.exe",
                                          "/juegos/Tarvolo.exe")),
                     kind::error,
                     "Error al restaurar el ejecutable\nno se pudo leer \"/juegos/Tarvolo.exe\": "
                     "es el propio ejecutable"},
        message_case{"nothing_selected", message_for(import_result{import_ended::nothing_selected}),
                     kind::information, "Seleccione primero el ejecutable de Tarvolo"},
        message_case{"cancelled", message_for(import_result{import_ended::cancelled}), kind::none,
                     ""},
        message_case{
            "export_failed",
            message_for(export_failed(file_step::open, "juego.exe", failure_cause::in_use)),
            kind::error,
            "Error al generar mapa\nno se pudo abrir \"juego.exe\": el archivo "
            "est\u00e1 en uso por otro programa (cierre el juego e int\u00e9ntelo de "
            "nuevo)"},
        message_case{"map_unreadable",
                     message_for(import_failed(import_ended::map_unreadable, file_step::read,
                                               "mapa.csv", failure_cause::other)),
                     kind::error,
                     "Error al leer mapa\nno se pudo leer \"mapa.csv\": error inesperado del "
                     "sistema (c\u00f3digo 5)"},
        // The line after the first says what fixes the cause.
        message_case{"write_failed_read_only",
                     message_for(import_failed(import_ended::write_failed, file_step::open,
                                               "juego.exe", failure_cause::read_only)),
                     kind::error, read_only_write_error},
        // The remedy is the cause's own, told once.
        message_case{"write_failed_game_running",
                     message_for(import_failed(import_ended::write_failed, file_step::open,
                                               "juego.exe", failure_cause::in_use)),
                     kind::error,
                     "Error al escribir en Tarvolo.exe\nno se pudo abrir \"juego.exe\": el "
                     "archivo est\u00e1 en uso por otro programa (cierre el juego e "
                     "int\u00e9ntelo de nuevo)"},
        message_case{"write_failed_another_run_writing",
                     message_for(import_failed(import_ended::write_failed, file_step::open,
                                               "juego.exe", failure_cause::locked)),
                     kind::error,
                     "Error al escribir en Tarvolo.exe\nno se pudo abrir \"juego.exe\": otra "
                     "importaci\u00f3n o restauraci\u00f3n lo est\u00e1 escribiendo (espere a "
                     "que termine e int\u00e9ntelo de nuevo)"},
        message_case{"write_failed_missing",
                     message_for(import_failed(import_ended::write_failed, file_step::open,
                                               "juego.exe", failure_cause::not_found)),
                     kind::error,
                     "Error al escribir en Tarvolo.exe\nelija de nuevo el ejecutable con "
                     "\u00abSelecciona el ejecutable Tarvolo.exe\u00bb\nno se pudo abrir "
                     "\"juego.exe\": el archivo o la carpeta no existe"},
        // A spreadsheet holds the map it shows.
        message_case{
            "map_held_open",
            message_for(export_failed(file_step::replace, "C:\\Juegos\\Tarvolo chants map.CSV",
                                      failure_cause::in_use, file_role::map)),
            kind::error,
            "Error al generar mapa\nno se pudo sustituir \"C:\\Juegos\\Tarvolo chants "
            "map.CSV\": el mapa est\u00e1 abierto en otro programa (ci\u00e9rrelo en la "
            "hoja de c\u00e1lculo e int\u00e9ntelo de nuevo)"},
        message_case{
            "backup_held_open",
            message_for(import_failed(import_ended::copy_failed, file_step::replace, "Tarvolo.bak",
                                      failure_cause::in_use, file_role::backup)),
            kind::error,
            "Error al hacer la copia de seguridad\nno se pudo sustituir \"Tarvolo.bak\": el "
            "archivo "
            "est\u00e1 abierto en otro programa (ci\u00e9rrelo e int\u00e9ntelo de "
            "nuevo)"},
        message_case{"write_failed_denied",
                     message_for(import_failed(import_ended::write_failed, file_step::write,
                                               "Tarvolo.exe", failure_cause::access_denied)),
                     kind::error,
                     write_error + "no se pudo escribir \"Tarvolo.exe\": acceso denegado"},
        message_case{"backup_disk_full",
                     message_for(import_failed(import_ended::copy_failed, file_step::flush,
                                               "Tarvolo.bak", failure_cause::disk_full)),
                     kind::error,
                     "Error al hacer la copia de seguridad\nno se pudo guardar en el disco "
                     "\"Tarvolo.bak\": el disco est\u00e1 lleno"},
        message_case{"backup_gone",
                     message_for(import_failed(import_ended::copy_failed, file_step::replace,
                                               "Tarvolo.bak", failure_cause::not_found)),
                     kind::error,
                     "Error al hacer la copia de seguridad\nno se pudo sustituir \"Tarvolo.bak\": "
                     "el archivo o la "
                     "carpeta no existe"},
        message_case{"remove_failed",
                     message_for(export_failed(file_step::remove, "mapa.csv.tmp",
                                               failure_cause::access_denied)),
                     kind::error,
                     "Error al generar mapa\nno se pudo borrar \"mapa.csv.tmp\": acceso denegado"},
        message_case{
            "examine_failed",
            message_for(export_failed(file_step::examine, "juego.exe", failure_cause::other)),
            kind::error,
            "Error al generar mapa\nno se pudo examinar \"juego.exe\": error inesperado del "
            "sistema (c\u00f3digo 5)"},
        message_case{"make_folder_failed",
                     message_for(export_failed(file_step::make_folder, "Documentos",
                                               failure_cause::read_only)),
                     kind::error,
                     "Error al generar mapa\nno se pudo crear la carpeta \"Documentos\": " +
                         read_only_cause},
        message_case{"close_of_a_folder",
                     message_for(import_failed(import_ended::map_unreadable, file_step::close,
                                               "mapas", failure_cause::not_regular_file)),
                     kind::error,
                     "Error al leer mapa\nno se pudo cerrar \"mapas\": no es un archivo normal"},
        message_case{"import_into_short_file",
                     message_for(import_result{import_ended::table_missing, "juego.exe"}),
                     kind::error,
                     "Error al escribir en Tarvolo.exe\n"
                     "\u00abjuego.exe\u00bb es demasiado corto para contener la tabla de "
                     "canticos"},
        // The preview only reads: its failures never speak of writing.
        message_case{"preview_unreadable",
                     message_for(check_result{
                         check_ended::executable_unreadable, "juego.exe",
                         failure_of(file_step::open, "juego.exe", failure_cause::not_found)}),
                     kind::error,
                     "Error al leer juego.exe\nno se pudo abrir \"juego.exe\": el archivo o la "
                     "carpeta no existe"},
        message_case{"preview_of_short_file",
                     message_for(check_result{check_ended::table_missing, "dir/juego.exe"}),
                     kind::error,
                     "Error al leer juego.exe\n"
                     "\u00abjuego.exe\u00bb es demasiado corto para contener la tabla de "
                     "canticos"},
        message_case{
            "stopped_out_of_range",
            message_for(stopped(malformed_data(50, problem::out_of_range, 65535, "BIN ID", "70000"),
                                48, 172)),
            kind::error,
            "Importaci\u00f3n detenida en la l\u00ednea 50 del mapa: BIN ID \"70000\" "
            "est\u00e1 fuera de 0-65535\nSe aplicaron las 48 filas anteriores; esta "
            "fila y las 172 siguientes no se aplicaron."},
        message_case{
            "stopped_not_a_number",
            message_for(stopped(malformed_data(2, problem::not_a_number, 0, "Team ID", "x"), 0, 1)),
            kind::error,
            "Importaci\u00f3n detenida en la l\u00ednea 2 del mapa: Team ID \"x\" no es "
            "un n\u00famero entero\nNo se aplic\u00f3 ninguna fila; esta fila y la "
            "siguiente no se aplicaron."},
        message_case{"stopped_few_fields",
                     message_for(stopped(malformed_data(3, problem::too_few_fields, 1), 1, 0, ';')),
                     kind::error,
                     "Importaci\u00f3n detenida en la l\u00ednea 3 del mapa: la fila tiene 1 "
                     "campo (separados por \u00ab;\u00bb) y necesita Team ID, BIN ID y AFS "
                     "FILE\nSe aplic\u00f3 la fila anterior; esta fila no se aplic\u00f3."},
        message_case{"stopped_blank_line",
                     message_for(stopped(malformed_data(4, problem::blank_line), 2, 3)),
                     kind::error,
                     "Importaci\u00f3n detenida en la l\u00ednea 4 del mapa: hay una l\u00ednea "
                     "en blanco antes de otras filas\nSe aplicaron las 2 filas anteriores; esta "
                     "fila y las 3 siguientes no se aplicaron."},
        message_case{"stopped_long_row",
                     message_for(stopped(malformed_data(9, problem::row_too_long, 4096), 7, 0)),
                     kind::error,
                     "Importaci\u00f3n detenida en la l\u00ednea 9 del mapa: la fila tiene "
                     "m\u00e1s de 4096 bytes\nSe aplicaron las 7 filas anteriores; esta fila no "
                     "se aplic\u00f3."},
        message_case{"stopped_after_a_backup",
                     message_for(with_backup(stopped(
                         malformed_data(3, problem::out_of_range, 220, "Team ID", "221"), 1, 0))),
                     kind::error,
                     "Importaci\u00f3n detenida en la l\u00ednea 3 del mapa: Team ID \"221\" "
                     "est\u00e1 fuera de 0-220\nSe aplic\u00f3 la fila anterior; esta fila no se "
                     "aplic\u00f3.\nCopia de seguridad: C:\\Juegos\\Tarvolo.bak\nPara volver "
                     "atr\u00e1s: \u00abRestaurar el juego\u2026\u00bb."},
        message_case{
            "write_failed_after_a_backup",
            message_for(with_backup(import_failed(import_ended::write_failed, file_step::write,
                                                  "Tarvolo.exe", failure_cause::disk_full))),
            kind::error,
            write_error + "no se pudo escribir \"Tarvolo.exe\": el disco est\u00e1 "
                          "lleno\nCopia de seguridad: C:\\Juegos\\Tarvolo.bak\nPara "
                          "volver atr\u00e1s: \u00abRestaurar el juego\u2026\u00bb."},
        message_case{"import_declined", message_for(import_result{import_ended::declined}),
                     kind::none, ""},
        message_case{"stopped_empty",
                     message_for(stopped(malformed_data(1, problem::empty_map), 0, 0)), kind::error,
                     "Importaci\u00f3n detenida en la l\u00ednea 1 del mapa: el mapa est\u00e1 "
                     "vac\u00edo, no tiene fila de cabecera\nNo se aplic\u00f3 ninguna fila; "
                     "esta fila no se aplic\u00f3."}),
    testing::case_name);

// A box about a file written offers its folder: the map, the game
// restored, the copy an import kept (the last backup first).
// Each error the system may report is told in Spanish, whatever the
// C library's own language: a cause the tool knows in its words, any other
// by its number, never the system's English.
struct system_error_case {
    // Becomes the end of the test's name, under the same limits as in the table above.
    const char* name;
    // The raw number as the platform gives it: a Windows error code there, an errno value
    // elsewhere. The two sets overlap in value but not in meaning, hence two tables.
    int error;
    // The cause alone; the test puts the step and the quoted file in front of it.
    std::string told;
};

void PrintTo(const system_error_case& c, std::ostream* os) {
    *os << c.name;
}

class SystemErrors : public ::testing::TestWithParam<system_error_case> {};

// Starts from the raw number through system_failure, which has to work out the cause itself. The
// cases above go through io_failure and are handed the cause, so the mapping from number to cause
// is tried here and not there.
TEST_P(SystemErrors, AreToldInSpanish) {
    const system_error_case& c = GetParam();
    // setlocale returns null and changes nothing where this locale is not installed, so the test
    // still runs there, under the locale already set.
    std::setlocale(LC_ALL, "es_ES.UTF-8");  // where it exists, as a player's
    const auto failed = system::system_failure(file_step::read, "/partida/mapa.csv", c.error);
    // Set back before the check, not after it: the locale belongs to the whole process and would
    // otherwise carry over into the tests that follow. It also means that the failure is made
    // under the Spanish locale, while failure_line puts it into words under "C".
    std::setlocale(LC_ALL, "C");
    // The expected line is put together from the texts' own constants, so this proves which cause
    // was chosen and not how it is worded. For EIO it is could_not, the word for reading, the
    // quoted path and device_failure. The std::string at the front makes every + after it a
    // joining of strings.
    EXPECT_EQ(
        failure_line(failed, file_role::map),
        std::string(texts::could_not) + texts::steps::read + " \"/partida/mapa.csv\": " + c.told);
}

#ifdef _WIN32
// Two numbers share one answer: ERROR_NO_DATA and ERROR_BROKEN_PIPE both mean that whoever was
// reading the pipe has gone. ERROR_INVALID_HANDLE stands for the errors without words of their
// own, which are told by number.
const system_error_case system_errors[] = {
    system_error_case{"crc", ERROR_CRC, texts::causes::device_failure},
    system_error_case{"not_ready", ERROR_NOT_READY, texts::causes::not_ready},
    system_error_case{"too_many_open", ERROR_TOO_MANY_OPEN_FILES,
                      texts::causes::too_many_open_files},
    system_error_case{"name_too_long", ERROR_FILENAME_EXCED_RANGE, texts::causes::name_too_long},
    system_error_case{"network", ERROR_NETNAME_DELETED, texts::causes::network_lost},
    system_error_case{"pipe_closed", ERROR_NO_DATA, texts::causes::reader_gone},
    system_error_case{"pipe_broken", ERROR_BROKEN_PIPE, texts::causes::reader_gone},
    system_error_case{"unknown", ERROR_INVALID_HANDLE,
                      texts::causes::system_error(ERROR_INVALID_HANDLE)}};
#else
// The last two cases are different ways to fall back on the number: EBADF is a real error that has
// no words of its own, and 4321 is a number the system does not define. ELOOP, ENOMEM and
// EOPNOTSUPP have causes that the Windows table does not try.
const system_error_case system_errors[] = {
    system_error_case{"eio", EIO, texts::causes::device_failure},
    system_error_case{"enomedium", ENOMEDIUM, texts::causes::not_ready},
    system_error_case{"emfile", EMFILE, texts::causes::too_many_open_files},
    system_error_case{"enametoolong", ENAMETOOLONG, texts::causes::name_too_long},
    system_error_case{"eloop", ELOOP, texts::causes::too_many_links},
    system_error_case{"enomem", ENOMEM, texts::causes::out_of_memory},
    system_error_case{"eopnotsupp", EOPNOTSUPP, texts::causes::not_supported},
    system_error_case{"estale", ESTALE, texts::causes::network_lost},
    system_error_case{"epipe", EPIPE, texts::causes::reader_gone},
    system_error_case{"ebadf", EBADF, texts::causes::system_error(EBADF)},
    system_error_case{"unknown_number", 4321, texts::causes::system_error(4321)}};
#endif

// Takes whichever of the two arrays the platform compiled; both have the same name and type for
// this reason.
INSTANTIATE_TEST_SUITE_P(Reported, SystemErrors, ::testing::ValuesIn(system_errors),
                         testing::case_name);

// Follows report to the file it hands the dialogs, which is not always the one the text starts
// with. Each call below differs in which file should win.
TEST(Report, OffersTheFolderOfTheFileItTellsOf) {
    // Records the boxes, the files offered and the diagnostics in the order they come, in place of
    // showing anything, so the lists can be compared as a whole.
    testing::recording_dialogs dialogs;
    report(created("/home/ana/Tarvolo chants map.csv"), dialogs);
    // Only the journal is a file here, and it holds the untouched game, so its folder is the one
    // offered.
    report(
        imported(1, "", "/home/ana/.local/share/tarvolo-chants-tool/22793412-0123.journal", true),
        dialogs);
    // Both a backup and a journal are given, and the backup is the one offered.
    report(imported(1, "/home/ana/Tarvolo.bak",
                    "/home/ana/.local/share/tarvolo-chants-tool/22793412-0123.journal"),
           dialogs);
    // After a restore the file offered is the game that was written, not the copy it was read
    // from.
    report(restored(restore_ended::restored, "/juegos/Tarvolo.exe", "/home/ana/Tarvolo.bak"),
           dialogs);
    // Nothing was written, so this shows a box but offers no file.
    report(imported(0), dialogs);
    EXPECT_EQ(dialogs.files_told,
              (std::vector<std::filesystem::path>{
                  "/home/ana/Tarvolo chants map.csv",
                  "/home/ana/.local/share/tarvolo-chants-tool/22793412-0123.journal",
                  "/home/ana/Tarvolo.bak", "/juegos/Tarvolo.exe"}));
    // Five boxes against four files: the import that changed nothing was still told, and is
    // missing from the list above because it had no file, not because it was skipped.
    EXPECT_EQ(dialogs.boxes.size(), 5u);
}

// Three reports but two boxes. The prefixes "info: " and "error: " in the recorded text show which
// of the two channels each message took.
TEST(Report, ShowsEachKindThroughItsOwnChannel) {
    testing::recording_dialogs dialogs;
    report(import_result{import_ended::nothing_selected}, dialogs);
    report(import_failed(import_ended::map_unreadable, file_step::open, "m.csv",
                         failure_cause::not_found),
           dialogs);
    // A cancelled import has the kind `none`, so report must leave no trace of it; a blank box
    // would show up as a third entry in the comparison below.
    report(import_result{import_ended::cancelled}, dialogs);
    EXPECT_EQ(dialogs.boxes,
              (std::vector<std::string>{
                  "info: Seleccione primero el ejecutable de Tarvolo",
                  "error: Error al leer mapa\nno se pudo abrir \"m.csv\": el archivo o la carpeta "
                  "no existe"}));
    // A failed import is told to the user in its box and does not also go out as a diagnostic.
    EXPECT_TRUE(dialogs.diagnostics.empty());
}

// Three forms are needed: none at all has its own sentence, one takes the singular "Cambiaría" and
// more take "Cambiarían". This is the conditional used before an import; the box after it uses the
// past tense. 221 is every entry of the table.
TEST(EntriesWouldChange, CountsInTheRightNumber) {
    EXPECT_EQ(texts::entries_would_change(0), "No cambiar\u00eda ninguna entrada");
    EXPECT_EQ(texts::entries_would_change(1), "Cambiar\u00eda 1 entrada");
    EXPECT_EQ(texts::entries_would_change(221), "Cambiar\u00edan 221 entradas");
}

// Every archive index shows: a label, or the number where it has none.
TEST(ChangeLine, ShowsBothEntriesWithTheirArchives) {
    // Archive indexes 3 and 0 have labels, so each is shown as the archive's name.
    EXPECT_EQ(change_line({*team_id::from(3), {1003, 3}, {9, 0}}),
              "Team ID 3: 1003 x_text.afs -> 9 0_sound.afs");
    // Neither 7 nor 65535 has a label, so the number itself is shown in brackets and nothing is
    // hidden. These are also the ends of the ranges: 220 is the last Team ID and 65535 the largest
    // value 16 bits hold.
    EXPECT_EQ(change_line({*team_id::from(220), {1004, 7}, {65535, 65535}}),
              "Team ID 220: 1004 (\u00edndice de archivo 7) -> 65535 (\u00edndice de archivo "
              "65535)");
}

// The question before a map with surprises is imported: what was found,
// each kind on its line with its first lines and how many in all, and what
// importing anyway would do.
checked_import checked(std::vector<std::size_t> label_lines, bool header_unnamed,
                       std::optional<import_stop> stop = std::nullopt) {
    // The outer braces hold the result and the plan; the inner pair fills the result's ending and
    // executable and leaves the plan empty. The ending follows from `stop`, so a preview with a
    // stop cannot claim to be complete.
    checked_import preview{{stop ? check_ended::stopped : check_ended::complete, "juego.exe"}, {}};
    // The result and the plan both carry the stop, so it is copied first and moved after. The
    // other way round, the result would get a moved-from stop, still present but with its text no
    // longer to be relied on.
    preview.result.stop = stop;
    preview.plan.stop = std::move(stop);
    preview.plan.findings.header_unnamed = header_unnamed;
    for (std::size_t line : label_lines) {
        // Lines are added one at a time, as reading a map would find them; the message needs the
        // first few line numbers and also how many there were in all.
        preview.plan.findings.inexact_labels.add(line);
    }
    return preview;
}

// The whole question is compared, from the heading to "¿Importar igualmente?". The first check has
// two lines with odd labels and the second has one, which turns "tienen" and "escribirán" into
// "tiene" and "escribirá".
TEST(Question, SaysWhatWasFoundAndWhatImportingWouldDo) {
    EXPECT_EQ(question_for(checked({7, 9}, false)),
              "Revise el mapa antes de importarlo:\n"
              "Las l\u00edneas 7 y 9 tienen un AFS FILE que no es ninguno de los cuatro "
              "(0_sound.afs, 0_text.afs, x_sound.afs, x_text.afs): se escribir\u00e1n como "
              "0_sound.afs.\n"
              "\u00bfImportar igualmente?");
    EXPECT_EQ(question_for(checked(
                  {2}, true,
                  import_stop{malformed_data(51, problem::out_of_range, 65535, "BIN ID", "70000"),
                              ',', 49, 171})),
              "Revise el mapa antes de importarlo:\n"
              "La l\u00ednea 1 no es la cabecera (Team ID, BIN ID, AFS FILE): se saltar\u00e1 "
              "como cabecera y no se escribir\u00e1.\n"
              "La l\u00ednea 2 tiene un AFS FILE que no es ninguno de los cuatro (0_sound.afs, "
              "0_text.afs, x_sound.afs, x_text.afs): se escribir\u00e1 como 0_sound.afs.\n"
              "La l\u00ednea 51 detendr\u00e1 la importaci\u00f3n: BIN ID \"70000\" est\u00e1 "
              "fuera de 0-65535. Se aplicar\u00e1n las 49 filas anteriores; esa fila y las 171 "
              "siguientes no se aplicar\u00e1n.\n"
              "\u00bfImportar igualmente?");
}

// Columns read where the header names them, and an executable that does not
// look like the game, are said in plain words, first the executable.
TEST(Question, SaysWhereTheColumnsAreReadAndWhatTheExecutableIs) {
    // Starts from a preview without findings and sets the fields directly, as checked() has no
    // parameters for these two.
    checked_import found = checked({}, false);
    found.result.executable = "/juegos/Tarvolo.exe";
    // Columns are counted from 0 here and from 1 in the text: {1, 2, 3} is told as "las columnas
    // 2, 3 y 4", the way a spreadsheet's user would count them.
    found.plan.findings.columns_moved = map_columns{1, 2, 3};
    // With no likelier table given, the line stops after the count; there is no sentence about
    // another version of the game.
    found.plan.findings.unlikely = unlikely_table{23, 7205160, std::nullopt};
    // findings_lines gives the findings alone, without the heading and the closing question that
    // question_for puts around them. The order matters: the executable comes first although it was
    // set last.
    EXPECT_EQ(findings_lines(found),
              (std::vector<std::string>{
                  "Tarvolo.exe no parece el ejecutable del juego: 23 de las 221 entradas de su "
                  "tabla (en 7205160) tienen un \u00edndice de archivo sin etiqueta.",
                  "La cabecera pone Team ID, BIN ID y AFS FILE en las columnas 2, 3 y 4: se "
                  "leer\u00e1n de ah\u00ed."}));
}

// The command-line tool has no button to press.
TEST(WriteAdvice, NamesAButtonOnlyInAWindow) {
    // One failure read by two audiences, so any difference in the text comes from the audience.
    const import_result missing = import_failed(import_ended::write_failed, file_step::open,
                                                "juego.exe", failure_cause::not_found);
    // Only the presence of the button's label is checked; the whole text is compared in
    // write_failed_missing, where message_for gets no audience and gives the window's advice.
    EXPECT_NE(message_for(missing, audience::window).text.find(texts::select_exe_button),
              std::string::npos);
    // The whole text is compared, which also proves that the button's label is absent: the advice
    // is to check the executable's name instead.
    EXPECT_EQ(message_for(missing, audience::command_line).text,
              "Error al escribir en Tarvolo.exe\ncompruebe el nombre del ejecutable\nno se pudo "
              "abrir \"juego.exe\": el archivo o la carpeta no existe");
}

// An import's box lists what changed, as diff does: the first ten entries,
// then how many more; the command line's --quiet keeps only the count.
TEST(ImportedBox, ListsTheFirstTenChangesThenHowManyMore) {
    // Twelve changes, Team IDs 0 to 11, are two more than the box lists.
    const import_result ended = imported(12);
    const std::string told = message_for(ended).text;
    // Cuts out the first two lines. The inner find gives the end of line one, and searching from
    // one past it gives the end of line two: "Mapa importado" ends at 14, the search starts at 15,
    // and the 21 letters of the count end at 36, so the first 36 characters are compared.
    EXPECT_EQ(told.substr(0, told.find('\n', told.find('\n') + 1)),
              "Mapa importado\nCambiaron 12 entradas");
    // The line breaks on both sides make this match a whole line and not part of one.
    EXPECT_NE(told.find("\nTeam ID 0: 1000 x_text.afs -> 0 0_sound.afs\n"), std::string::npos);
    // Also proves that nothing comes between the tenth change and the count of the rest, 12 - 10 =
    // 2. The box's text is printed if the search fails, as a bare position would say little.
    EXPECT_NE(told.find("\nTeam ID 9: 1009 x_text.afs -> 9 0_sound.afs\ny 2 m\u00e1s"),
              std::string::npos)
        << told;
    // Team ID 10 is the eleventh entry, the first one left out.
    EXPECT_EQ(told.find("Team ID 10:"), std::string::npos);
    // Compared as a whole, so neither the list nor the "y 2 más" line may remain for this
    // audience.
    EXPECT_EQ(message_for(ended, audience::summary).text, "Mapa importado\nCambiaron 12 entradas");
}

// The way back, as each reader takes it: the window's control, the command
// line's order.
TEST(WayBack, IsTheWindowsControlOrTheCommandLinesOrder) {
    // There is no backup here, just the untouched game's journal: that is enough for the message
    // to end with the way back.
    const import_result ended =
        imported(1, "", "/home/ana/.local/share/tarvolo-chants-tool/22793412-0123.journal", true);
    const std::string window = message_for(ended, audience::window).text;
    const std::string command_line = message_for(ended, audience::command_line).text;
    // Takes the last line, from one past the last line break. Were there no line break, npos + 1
    // would wrap to 0 and the whole text would be compared, so the check would still fail with
    // something readable.
    EXPECT_EQ(window.substr(window.rfind('\n') + 1),
              "Para volver atr\u00e1s: \u00abRestaurar el juego\u2026\u00bb.");
    // The command to type replaces the button's name. It is also the last line, so anything added
    // after the way back would break both checks.
    EXPECT_EQ(command_line.substr(command_line.rfind('\n') + 1),
              "Para volver atr\u00e1s: tarvolo-chants restore --undo EXE (restore --list EXE "
              "muestra lo guardado).");
}

// A copy's record, for the player who opens it; the choices and the
// question of the window's way back.
TEST(WayBack, CopiesAreOfferedByKindAndDate) {
    // Dates arrive as finished text and are put in as they are, so the tests depend neither on the
    // clock nor on a time zone.
    EXPECT_EQ(texts::copy_record_heading("/juegos/Tarvolo.exe", true, "16/12/2026 14:09"),
              "Juego sin cambios de \"/juegos/Tarvolo.exe\", hecha por Tarvolo Chants Tool el "
              "16/12/2026 14:09. Para devolverla al juego: \u00abRestaurar el juego\u2026\u00bb.");
    // The items name the copy's kind first, then its date or, for a copy without a record, its
    // file name, since there is no date to show.
    EXPECT_EQ(texts::last_backup_item("16/12/2026 14:09"),
              "\u00daltima copia de seguridad, del 16/12/2026 14:09");
    EXPECT_EQ(texts::untouched_item("1/1/2027 08:00"), "Juego sin cambios, del 1/1/2027 08:00");
    EXPECT_EQ(texts::unrecorded_item("Tarvolo.bak"), "Tarvolo.bak (de una versi\u00f3n anterior)");
    // The nullopt is the missing record. The question then says in brackets that an earlier
    // version made the copy, where it has no date to give, and still names both files in full so
    // that the user can see what replaces what.
    EXPECT_EQ(restore_question("/juegos/Tarvolo.exe",
                               game_copy{"/c/Tarvolo.bak", copy_kind::last_backup, std::nullopt}),
              "\u00bfPoner en \"/juegos/Tarvolo.exe\" la copia \"/c/Tarvolo.bak\" (hecha por una "
              "versi\u00f3n anterior, sin registro de su juego)? El juego volver\u00e1 a estar "
              "como estaba entonces.");
    // The ellipsis is the single character U+2026, not three full stops; the messages that quote
    // this button spell it the same way.
    EXPECT_EQ(texts::restore_button, std::string("Restaurar el juego\u2026"));
}

// The question says what the import would do, the box what it did: each
// count of the rows above and below the stop in its tense and number.
struct stop_tense_case {
    const char* name;
    // Rows before the bad one, which are applied.
    std::size_t above;
    // Rows after the bad one, which are not applied; the bad row itself is not counted.
    std::size_t below;
    // The end of the question's line, in the future tense and with "esa fila", for a row the
    // import has yet to reach.
    const char* asked;
    // The second line of the box, in the past tense and with "esta fila", for the row it stopped
    // at.
    const char* told;
};

void PrintTo(const stop_tense_case& c, std::ostream* os) {
    *os << c.name;
}

class StopTense : public ::testing::TestWithParam<stop_tense_case> {};

// Gives the same stop to the question and to the box, so that the two wordings cannot drift apart
// in their counts.
TEST_P(StopTense, IsTheFutureBeforeAndThePastAfter) {
    const stop_tense_case& c = GetParam();
    const import_stop stop{malformed_data(4, problem::blank_line), ',', c.above, c.below};
    const std::string problem_text = "hay una l\u00ednea en blanco antes de otras filas";
    // In the question the problem and its consequence share a line, joined by a full stop and a
    // blank; in the box below a line break separates them.
    EXPECT_EQ(findings_lines(checked({}, false, stop)),
              std::vector<std::string>{"La l\u00ednea 4 detendr\u00e1 la importaci\u00f3n: " +
                                       problem_text + ". " + c.asked});
    EXPECT_EQ(
        message_for(stopped(stop.row, c.above, c.below)).text,
        "Importaci\u00f3n detenida en la l\u00ednea 4 del mapa: " + problem_text + '\n' + c.told);
}

// Zero, one and many are tried on each side because each has its own words. The last verb follows
// the rows not applied: the bad row alone takes "no se aplicó", and with one or more rows below it
// the verb becomes "no se aplicaron".
INSTANTIATE_TEST_SUITE_P(
    Counts, StopTense,
    ::testing::Values(
        stop_tense_case{"none_above_none_below", 0, 0,
                        "No se aplicar\u00e1 ninguna fila; esa fila no se aplicar\u00e1.",
                        "No se aplic\u00f3 ninguna fila; esta fila no se aplic\u00f3."},
        stop_tense_case{"one_above", 1, 0,
                        "Se aplicar\u00e1 la fila anterior; esa fila no se aplicar\u00e1.",
                        "Se aplic\u00f3 la fila anterior; esta fila no se aplic\u00f3."},
        stop_tense_case{"one_below", 0, 1,
                        "No se aplicar\u00e1 ninguna fila; esa fila y la siguiente no se "
                        "aplicar\u00e1n.",
                        "No se aplic\u00f3 ninguna fila; esta fila y la siguiente no se "
                        "aplicaron."},
        stop_tense_case{"many_each_way", 2, 3,
                        "Se aplicar\u00e1n las 2 filas anteriores; esa fila y las 3 siguientes "
                        "no se aplicar\u00e1n.",
                        "Se aplicaron las 2 filas anteriores; esta fila y las 3 siguientes no se "
                        "aplicaron."}),
    testing::case_name);

// The command-line tool's word on the folder it was started in: quoted,
// since a folder's name may hold commas and blanks; or that it is gone.
TEST(WorkingFolder, IsQuotedOrSaidToBeGone) {
    // The comma in the folder's name is the point of the case: without the quotes the reader could
    // not tell where the name ends and the sentence goes on.
    EXPECT_EQ(texts::working_folder_takes_no_files("/opt/juegos, viejos"),
              "La carpeta actual, \"/opt/juegos, viejos\", no admite archivos nuevos: ejecute la "
              "herramienta desde una carpeta suya (por ejemplo, dentro de Documentos).");
    EXPECT_EQ(std::string(texts::working_folder_gone),
              "La carpeta actual ya no existe (se ha borrado o movido): ejecute la herramienta "
              "desde una carpeta que exista.");
}

// Five line numbers are enough to find the trouble; listing all 221 would make a question no one
// could read.
TEST(Question, NamesTheFirstFiveLinesAndCountsTheRest) {
    std::vector<std::size_t> lines;
    for (std::size_t line = 2; line <= 222; ++line) {
        lines.push_back(line);
    }
    EXPECT_EQ(
        findings_lines(checked(lines, false)),
        std::vector<std::string>{
            "Las l\u00edneas 2, 3, 4, 5, 6 y 216 m\u00e1s (221 en total) tienen un AFS FILE que "
            "no es ninguno de los cuatro (0_sound.afs, 0_text.afs, x_sound.afs, "
            "x_text.afs): se escribir\u00e1n como 0_sound.afs."});
    // The second argument is the total, not the number left over. Here it equals the lines given,
    // so nothing is counted as more and "y" goes before the last number.
    EXPECT_EQ(texts::findings::lines({4, 5, 6}, 3), "Las l\u00edneas 4, 5 y 6");
    // One line beyond the five named: the "y" moves to the remainder, 6 - 5 = 1, and the total
    // follows in brackets.
    EXPECT_EQ(texts::findings::lines({4, 5, 6, 7, 8}, 6),
              "Las l\u00edneas 4, 5, 6, 7, 8 y 1 m\u00e1s (6 en total)");
    EXPECT_EQ(findings_lines(checked(
                  {}, false, import_stop{malformed_data(2, problem::blank_line), ',', 0, 1})),
              std::vector<std::string>{
                  "La l\u00ednea 2 detendr\u00e1 la importaci\u00f3n: hay una l\u00ednea en "
                  "blanco antes de otras filas. No se aplicar\u00e1 ninguna fila; esa fila y la "
                  "siguiente no se aplicar\u00e1n."});
}

}  // namespace
}  // namespace tarvolo
