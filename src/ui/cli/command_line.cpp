#include "tarvolo/cli/command_line.hpp"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <string_view>

#include "tarvolo/app/map_export.hpp"
#include "tarvolo/app/map_import.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/restore.hpp"
#include "tarvolo/app/texts.hpp"
#include "tarvolo/map/map_reading.hpp"
#include "tarvolo/system/folders.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/version.hpp"

namespace tarvolo::ui {

namespace {

constexpr const char* program = "tarvolo-chants";

// The help speaks Spanish, as every outcome does; the commands, the options
// and the chants map's columns keep their names.
// The usage lines after those of the commands.
constexpr const char* other_usages[] = {"help [ORDEN]", "--help | --version"};

constexpr const char* about_text =
    "Ve y cambia qu\u00e9 c\u00e1ntico tiene cada equipo en el ejecutable de Tarvolo.\n";

constexpr const char* export_help =
    "  export EXE          escribe la tabla de c\u00e1nticos de EXE en\n"
    "                      \"<nombre> chants map.csv\", en la carpeta actual; un mapa\n"
    "                      con cambios que EXE no tiene no se reemplaza\n"
    "    --force           reemplaza ese mapa\n"
    "    -o, --output ARCHIVO\n"
    "                      escribe el mapa en ARCHIVO; con -, en la salida\n"
    "                      est\u00e1ndar\n";
constexpr const char* import_help =
    "  import EXE MAP      escribe en EXE las entradas que lista el mapa MAP; antes\n"
    "                      lee el mapa entero, y un mapa con algo que revisar (una\n"
    "                      primera fila que no es la cabecera, un AFS FILE que no es\n"
    "                      ninguno de los cuatro, una fila que detendr\u00eda la\n"
    "                      importaci\u00f3n a medias) se explica y no se escribe nada\n"
    "    --backup          antes copia EXE en \"<nombre>.bak\", en la carpeta actual\n"
    "                      (si es de otro juego, con la carpeta de EXE en el nombre).\n"
    "                      La primera vez que escribe en EXE guarda el juego sin\n"
    "                      cambios en ~/Documents/Tarvolo Chants Tool, y no lo\n"
    "                      reemplaza nunca. Si nada cambia, no copia nada.\n"
    "    --force           importa ese mapa tal como se lee\n"
    "    --quiet           no lista las entradas que cambiaron, solo cu\u00e1ntas\n"
    "                      Con MAP -, lee el mapa de la entrada est\u00e1ndar.\n";
constexpr const char* diff_help =
    "  diff EXE MAP        muestra lo que import encontrar\u00eda en MAP (en la salida\n"
    "                      de errores) y lo que cambiar\u00eda en EXE (en la salida\n"
    "                      est\u00e1ndar); no escribe nada. Termina como import: 1, 3\n"
    "                      o 4; 5 si cambiar\u00eda alguna entrada, 0 si ninguna.\n"
    "                      Con MAP -, lee el mapa de la entrada est\u00e1ndar.\n";
constexpr const char* restore_help =
    "  restore EXE [COPIA] pone la copia COPIA en lugar de EXE (en el archivo al que\n"
    "                      lleve, si EXE es un enlace); sin COPIA, la \u00faltima copia\n"
    "                      de seguridad de EXE, en la carpeta actual o en\n"
    "                      ~/Documents/Tarvolo Chants Tool\n"
    "    --list            muestra las copias de EXE, con sus fechas, y no escribe\n"
    "    --force           la restaura aunque sea de otro juego o de otro tama\u00f1o\n";
constexpr const char* help_help = "  help [ORDEN]        muestra esta ayuda, o la de una orden\n";

constexpr const char* options_text =
    "Opciones:\n"
    "  --                  termina las opciones: un nombre de archivo despu\u00e9s puede\n"
    "                      empezar por -\n"
    "  -h, --help          muestra esta ayuda; ORDEN --help, la de una orden\n"
    "  -V, --version       muestra la versi\u00f3n\n";

constexpr const char* exit_text =
    "Estado de salida: 0 bien, 1 un archivo no se pudo leer o escribir, 2 orden mal\n"
    "escrita, 3 una fila del mapa detuvo la importaci\u00f3n, 4 hay algo que revisar\n"
    "y no se escribi\u00f3 nada (v\u00e9ase --force), 5 diff: cambiar\u00eda alguna entrada,\n"
    "6 otra importaci\u00f3n o restauraci\u00f3n escrib\u00eda el juego y no termin\u00f3 a "
    "tiempo.\n"
    "Los errores y lo que hay que revisar van a la salida de errores, cada l\u00ednea\n"
    "tras \"tarvolo-chants: \".\n";

// Options are ASCII, so they compare equal whatever the native character type.
bool is(const argument& arg, std::string_view option) {
    return std::equal(arg.begin(), arg.end(), option.begin(), option.end(),
                      [](auto a, char b) { return a == static_cast<decltype(a)>(b); });
}

bool asks_for_help(const argument& arg) {
    return is(arg, "--help") || is(arg, "-h")
#ifdef _WIN32
           || is(arg, "/?")
#endif
        ;
}

std::string shown(const argument& arg) {
    return system::utf8(std::filesystem::path(arg));
}

// "-": standard input for a map, standard output for the export's map.
bool is_standard_stream(const std::filesystem::path& file) {
    return file.native().size() == 1 && file.native()[0] == '-';
}

struct invocation {
    bool backup = false;
    bool force = false;
    bool list = false;
    bool quiet = false;
    // Where export writes the map, if not in its usual place.
    std::optional<std::filesystem::path> output;
    std::vector<std::filesystem::path> files;

    std::filesystem::path file(std::size_t i) const { return i < files.size() ? files[i] : ""; }
    map::map_source map() const {
        return is_standard_stream(file(1)) ? map::map_source::standard_input()
                                           : map::map_source(file(1));
    }
};

// Text for standard error: each line after the program's name, as other
// tools write theirs.
void to_error(std::ostream& err, const std::string& text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        err << program << ": " << text.substr(start, end - start) << '\n';
        if (end == std::string::npos) {
            return;
        }
        start = end + 1;
    }
}

void to_error(std::ostream& err, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        to_error(err, line);
    }
}

// A failure that another run of the tool caused by holding the game too
// long has a status of its own.
int failure_status(const std::optional<app::file_failure>& failure) {
    return failure && failure->cause() == system::failure_cause::locked ? exit_status::busy
                                                                        : exit_status::io_failure;
}

int status_of(const app::export_result& ended) {
    switch (ended.how) {
        case app::export_result::ended::created:
            return exit_status::success;
        case app::export_result::ended::map_kept:
            return exit_status::surprising_map;
        default:
            return failure_status(ended.failure);
    }
}

int status_of(const app::check_result& ended) {
    switch (ended.how) {
        case app::check_result::ended::complete:
            return exit_status::success;
        case app::check_result::ended::stopped:
            return exit_status::malformed_map;
        default:
            return failure_status(ended.failure);
    }
}

int status_of(const app::import_result& ended) {
    switch (ended.how) {
        case app::import_result::ended::imported:
            return exit_status::success;
        case app::import_result::ended::stopped:
            return exit_status::malformed_map;
        case app::import_result::ended::declined:
            return exit_status::surprising_map;
        default:
            return failure_status(ended.failure);
    }
}

int status_of(const app::restore_result& ended) {
    switch (ended.how) {
        case app::restore_result::ended::restored:
            return exit_status::success;
        case app::restore_result::ended::refused:
            return exit_status::surprising_map;
        default:
            return failure_status(ended.failure);
    }
}

// A failure to write a file that the tool makes in the working folder (the
// export's map, the import's backup), which takes no new files: the tool was
// started where the player cannot write (an installation's folder).
bool failed_in_a_folder_of_no_files(const std::optional<app::file_failure>& failure) {
    using system::file_step;
    if (!failure ||
        (failure->role() != app::file_role::map && failure->role() != app::file_role::backup)) {
        return false;
    }
    const file_step step = failure->step();
    if (step == file_step::open || step == file_step::read || step == file_step::examine) {
        return false;
    }
    const std::filesystem::path here = system::working_folder();
    return failure->path().parent_path() == here && !system::takes_new_files(here);
}

// What a result adds on standard error after the box's lines.
void tell_more(const app::restore_result& ended, std::ostream& err) {
    if (ended.how == app::restore_result::ended::refused) {
        to_error(err, app::texts::restore_refused);
    }
}

template <class result>
void tell_more(const result& ended, std::ostream& err) {
    if (failed_in_a_folder_of_no_files(ended.failure)) {
        to_error(err, app::texts::working_folder_takes_no_files(
                          system::utf8(ended.failure->path().parent_path())));
    }
}

// The window's box, as lines: on standard output for a success, on standard
// error otherwise.
template <class result>
int tell(const result& ended, std::ostream& out, std::ostream& err,
         app::audience reader = app::audience::command_line) {
    const app::message told = app::message_for(ended, reader);
    const int status = status_of(ended);
    if (told.shown_as != app::message::kind::none) {
        if (status == exit_status::success) {
            out << told.text << '\n';
        } else {
            to_error(err, told.text);
        }
    }
    tell_more(ended, err);
    return status;
}

// The map on standard output, and nothing else there; a doubt about the
// table, on standard error.
int export_to_standard_output(const std::filesystem::path& exe, std::ostream& out,
                              std::ostream& err) {
    std::string contents;
    const app::export_result ended = app::export_map_text(exe, contents);
    if (ended.how != app::export_result::ended::created) {
        return tell(ended, out, err);
    }
    out << contents;
    if (ended.unlikely) {
        to_error(err, app::doubt_text(exe, *ended.unlikely));
    }
    if (ended.table_missing) {
        to_error(err, app::texts::too_short_to_be_the_game(system::utf8(exe.filename())));
    }
    return exit_status::success;
}

// A map that holds edits is told, and kept, unless forced.
int run_export(const invocation& call, std::ostream& out, std::ostream& err) {
    const bool force = call.force;
    const std::filesystem::path exe = call.file(0);
    if (call.output && is_standard_stream(*call.output)) {
        return export_to_standard_output(exe, out, err);
    }
    const auto keep_edits = [force, &exe, &err](const app::map_edits& edits) {
        if (!force) {
            to_error(err, app::edits_line(edits, exe));
            to_error(err, app::texts::map_kept);
        }
        return force;
    };
    return tell(call.output ? app::export_map(exe, *call.output, keep_edits)
                            : app::export_map(exe, keep_edits),
                out, err);
}

// A map that holds surprises is told, and nothing is written, unless forced.
int run_import(const invocation& call, std::ostream& out, std::ostream& err) {
    const bool force = call.force;
    return tell(app::import_map_file(call.file(0), call.backup, call.map(),
                                     [force, &err](const app::checked_import& checked) {
                                         if (!force) {
                                             to_error(err, app::texts::findings::intro);
                                             to_error(err, app::findings_lines(checked));
                                             to_error(err, app::texts::findings::nothing_written);
                                         }
                                         return force;
                                     }),
                out, err, call.quiet ? app::audience::summary : app::audience::command_line);
}

// What the import would ask about, on standard error; the changes, as far
// as the import would get, on standard output. It ends as the import would
// without --force (a failure, a stop, something to review), or says whether
// any entry would change.
int run_diff(const invocation& call, std::ostream& out, std::ostream& err) {
    const app::checked_import preview = app::preview_import(call.file(0), call.map());
    const bool stopped = preview.result.how == app::check_result::ended::stopped;
    if (preview.result.how != app::check_result::ended::complete && !stopped) {
        return tell(preview.result, out, err);
    }
    to_error(err, app::findings_lines(preview));
    const std::vector<app::entry_change> changes = preview.plan.changes();
    for (const app::entry_change& change : changes) {
        out << app::change_line(change) << '\n';
    }
    if (stopped) {
        return exit_status::malformed_map;
    }
    out << app::texts::entries_would_change(changes.size()) << '\n';
    if (app::holds_surprises(preview)) {
        return exit_status::surprising_map;
    }
    return changes.empty() ? exit_status::success : exit_status::would_change;
}

// The game's copies, where they are and when they were made.
int list_copies(const std::filesystem::path& exe, std::ostream& out, std::ostream& err) {
    const std::string game = system::utf8(system::full_path(exe));
    std::vector<app::game_copy> copies;
    try {
        copies = app::copies_of(exe, app::copy_places::for_this_run());
    } catch (const system::io_failure& e) {
        app::restore_result failed{app::restore_result::ended::failed, exe};
        failed.failure = app::file_failure::of(e, app::file_role::backup);
        return tell(failed, out, err);
    }
    if (copies.empty()) {
        out << app::texts::no_copies_of(game) << '\n';
        return exit_status::success;
    }
    out << app::texts::copies_heading(game) << '\n';
    for (const app::game_copy& copy : copies) {
        out << app::texts::listed_copy(app::copy_description(copy), system::utf8(copy.file))
            << '\n';
    }
    return exit_status::success;
}

int run_restore(const invocation& call, std::ostream& out, std::ostream& err) {
    if (call.list) {
        return list_copies(call.file(0), out, err);
    }
    return tell(app::restore_executable(call.file(0), call.file(1), call.force), out, err);
}

struct command {
    const char* name;
    const char* usage;  // after the program's name
    const char* help;
    std::size_t least_files;
    std::size_t most_files;
    bool takes_backup;
    bool takes_force;
    bool takes_output;
    bool takes_list;
    bool takes_quiet;
    // The file that "-" may stand for (standard input): MAP, or none.
    bool reads_a_map;
    int (*run)(const invocation&, std::ostream&, std::ostream&);
};

constexpr command commands[] = {
    {"export", "export [--force] [-o ARCHIVO] [--] EXE", export_help, 1, 1, false, true, true,
     false, false, false, run_export},
    {"import", "import [--backup] [--force] [--quiet] [--] EXE MAP", import_help, 2, 2, true, true,
     false, false, true, true, run_import},
    {"diff", "diff [--] EXE MAP", diff_help, 2, 2, false, false, false, false, false, true,
     run_diff},
    {"restore", "restore [--force | --list] [--] EXE [COPIA]", restore_help, 1, 2, false, true,
     false, true, false, false, run_restore},
};

const command* command_named(const argument& name) {
    const auto found = std::find_if(std::begin(commands), std::end(commands),
                                    [&](const command& c) { return is(name, c.name); });
    return found == std::end(commands) ? nullptr : found;
}

void show_help(std::ostream& out) {
    out << "Uso:\n";
    for (const command& c : commands) {
        out << "  " << program << ' ' << c.usage << '\n';
    }
    for (const char* usage : other_usages) {
        out << "  " << program << ' ' << usage << '\n';
    }
    out << '\n' << about_text << '\n' << "\u00d3rdenes:\n";
    for (const command& c : commands) {
        out << c.help;
    }
    out << help_help << options_text << '\n' << exit_text;
}

void show_command_help(const command& c, std::ostream& out) {
    out << "Uso: " << program << ' ' << c.usage << '\n' << c.help;
}

// The files of the command line, or what was wrong with it.
std::optional<std::string> parse(const command& cmd, const std::vector<argument>& args,
                                 invocation& call) {
    bool options_ended = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!options_ended && is(args[i], "--")) {
            options_ended = true;
        } else if (!options_ended && is(args[i], "--backup") && cmd.takes_backup) {
            call.backup = true;
        } else if (!options_ended && is(args[i], "--force") && cmd.takes_force) {
            call.force = true;
        } else if (!options_ended && is(args[i], "--list") && cmd.takes_list) {
            call.list = true;
        } else if (!options_ended && is(args[i], "--quiet") && cmd.takes_quiet) {
            call.quiet = true;
        } else if (!options_ended && (is(args[i], "-o") || is(args[i], "--output")) &&
                   cmd.takes_output) {
            if (i + 1 == args.size() || args[i + 1].empty()) {
                return shown(args[i]) + " necesita un archivo (o -, la salida est\u00e1ndar)";
            }
            call.output = std::filesystem::path(args[++i]);
        } else if (!options_ended && args[i].size() > 1 && args[i].front() == '-') {
            return "opci\u00f3n desconocida \"" + shown(args[i]) + "\" para " + cmd.name;
        } else if (args[i].empty()) {
            return "un nombre de archivo vac\u00edo";
        } else {
            call.files.emplace_back(args[i]);
        }
    }
    const std::size_t count = call.files.size();
    if (count < cmd.least_files || count > cmd.most_files) {
        const std::string needed = cmd.least_files == cmd.most_files
                                       ? (cmd.least_files == 1 ? "EXE" : "EXE y MAP")
                                       : "EXE y quiz\u00e1 COPIA";
        return std::string(cmd.name) + " necesita " + needed + ", no " + std::to_string(count) +
               (count == 1 ? " nombre de archivo" : " nombres de archivo");
    }
    if (call.list && (count != 1 || call.force)) {
        return std::string(cmd.name) + " --list necesita solo EXE, sin COPIA ni --force";
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (is_standard_stream(call.files[i]) && !(cmd.reads_a_map && i == 1)) {
            return "\"-\" (la entrada est\u00e1ndar) solo vale como MAP de import o diff";
        }
    }
    return std::nullopt;
}

int usage_error(const std::string& what, std::ostream& err) {
    err << program << ": " << what << '\n'
        << "Pruebe '" << program << " --help' para m\u00e1s informaci\u00f3n.\n";
    return exit_status::bad_usage;
}

// help, or help COMMAND; --help COMMAND alike.
int run_help(const std::vector<argument>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1) {
        show_help(out);
        return exit_status::success;
    }
    const command* asked = args.size() == 2 ? command_named(args[1]) : nullptr;
    if (!asked) {
        return usage_error(args.size() == 2 ? "orden desconocida \"" + shown(args[1]) + "\""
                                            : shown(args[0]) + " admite una sola orden",
                           err);
    }
    show_command_help(*asked, out);
    return exit_status::success;
}

// COMMAND --help (before "--"): that command's usage, whatever else follows.
bool asks_for_command_help(const std::vector<argument>& args) {
    for (std::size_t i = 1; i < args.size() && !is(args[i], "--"); ++i) {
        if (asks_for_help(args[i])) {
            return true;
        }
    }
    return false;
}

}  // namespace

int guarded(const std::function<int()>& command, std::ostream& err) {
    try {
        return command();
    } catch (...) {
        to_error(err, app::unexpected(std::current_exception()).told);
        return exit_status::io_failure;
    }
}

int run_command_line(const std::vector<argument>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return usage_error("falta la orden", err);
    }
    if (asks_for_help(args[0]) || is(args[0], "help")) {
        return run_help(args, out, err);
    }
    if (is(args[0], "--version") || is(args[0], "-V")) {
        if (args.size() > 1) {
            return usage_error("sobra \"" + shown(args[1]) + "\" tras " + shown(args[0]), err);
        }
        out << program << ' ' << release::version << '\n';
        return exit_status::success;
    }
    const command* found = command_named(args[0]);
    if (!found && args[0].size() > 1 && args[0].front() == '-') {
        return usage_error("opci\u00f3n desconocida \"" + shown(args[0]) + "\"", err);
    }
    if (!found) {
        return usage_error("orden desconocida \"" + shown(args[0]) + "\"", err);
    }
    if (asks_for_command_help(args)) {
        show_command_help(*found, out);
        return exit_status::success;
    }
    invocation call;
    if (const std::optional<std::string> wrong = parse(*found, args, call)) {
        return usage_error(*wrong, err);
    }
    return guarded([&] { return found->run(call, out, err); }, err);
}

int finish_output(std::ostream& out, const std::optional<system::io_failure>& failed,
                  std::ostream& err, int status) {
    out.flush();
    if (!failed || failed->cause() == system::failure_cause::reader_gone) {
        return status;
    }
    to_error(err, app::failure_line(*failed, app::file_role::output));
    err.flush();
    return exit_status::io_failure;
}

}  // namespace tarvolo::ui
