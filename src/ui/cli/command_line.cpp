#include "tarvolo/cli/command_line.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstring>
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

namespace texts = app::texts::command_line;
constexpr const char* program = texts::program;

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
    // restore: a table kept in the game's journal, in place of a copy.
    bool undo = false;
    bool original = false;
    bool quiet = false;
    // diff: one tab-separated line per change, for scripts.
    bool tsv = false;
    // Where export writes the map, if not in its usual place.
    std::optional<std::filesystem::path> output;
    std::vector<std::filesystem::path> files;

    std::filesystem::path file(std::size_t i) const { return i < files.size() ? files[i] : ""; }
    // Read once, in order, whatever it is but a folder: a pipe and a FIFO
    // serve as well as a file.
    map::map_source map() const {
        return is_standard_stream(file(1)) ? map::map_source::standard_input()
                                           : map::map_source::stream(file(1));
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
        case app::import_result::ended::not_the_game:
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
// export's map, the import's backup).
bool failed_writing_here(const std::optional<app::file_failure>& failure,
                         const std::filesystem::path& here) {
    using system::file_step;
    if (!failure ||
        (failure->role() != app::file_role::map && failure->role() != app::file_role::backup)) {
        return false;
    }
    const file_step step = failure->step();
    if (step == file_step::open || step == file_step::read || step == file_step::examine) {
        return false;
    }
    // A folder that is gone leaves the file named as it was given.
    return failure->path().parent_path() == here;
}

// For as long as it lives, a wait for another run that writes the game is
// told on `err` at once.
class told_while_waiting {
  public:
    explicit told_while_waiting(std::ostream& err) {
        system::set_waiting_notice([&err](const std::filesystem::path& game) {
            to_error(err,
                     app::texts::waiting_for_another_writer(system::utf8(system::full_path(game))));
            err.flush();
        });
    }
    ~told_while_waiting() { system::set_waiting_notice({}); }
    told_while_waiting(const told_while_waiting&) = delete;
    told_while_waiting& operator=(const told_while_waiting&) = delete;
};

// What a result adds on standard error after the box's lines.
void tell_more(const app::restore_result& ended, std::ostream& err) {
    if (ended.how == app::restore_result::ended::refused && !ended.game_is_a_copy_of) {
        to_error(err, app::texts::restore_refused);
    }
}

// Where writing in the working folder failed because of the folder: it
// takes no new files (an installation's folder), or it has been removed.
template <class result>
void tell_more(const result& ended, std::ostream& err) {
    const std::filesystem::path here = system::working_folder();
    if (!failed_writing_here(ended.failure, here)) {
        return;
    }
    if (here.empty()) {
        to_error(err, app::texts::working_folder_gone);
    } else if (!system::takes_new_files(here)) {
        to_error(err, app::texts::working_folder_takes_no_files(system::utf8(here)));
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
// as the import would get, on standard output, one line each (tab-separated
// fields with --format=tsv), and nothing else there. It ends as the import
// would without --force (a failure, something to review, a stop among
// them), or says whether any entry would change.
int run_diff(const invocation& call, std::ostream& out, std::ostream& err) {
    const app::checked_import preview = app::preview_import(call.file(0), call.map());
    const bool stopped = preview.result.how == app::check_result::ended::stopped;
    if (preview.result.how != app::check_result::ended::complete && !stopped) {
        return tell(preview.result, out, err);
    }
    to_error(err, app::findings_lines(preview));
    const std::vector<app::entry_change> changes = preview.plan.changes();
    for (const app::entry_change& change : changes) {
        out << (call.tsv ? app::change_fields(change) : app::change_line(change)) << '\n';
    }
    if (!stopped) {
        to_error(err, app::texts::entries_would_change(changes.size()));
    }
    if (app::holds_surprises(preview)) {
        return exit_status::surprising_map;
    }
    return changes.empty() ? exit_status::success : exit_status::would_change;
}

// What the way back holds for the game that restore can put back: the
// state before the last write (restore --undo), the untouched game
// (restore --original) and each copy, where it is.
int list_states(const std::filesystem::path& exe, std::ostream& out, std::ostream& err) {
    const std::string game = system::utf8(system::full_path(exe));
    std::vector<app::offered_state> states;
    try {
        states = app::states_of(exe, app::copy_places::for_this_run());
    } catch (const app::file_failure& failed) {
        app::restore_result ended{app::restore_result::ended::failed, exe};
        ended.failure = failed;
        return tell(ended, out, err);
    }
    if (states.empty()) {
        out << app::texts::no_copies_of(game) << '\n';
        return exit_status::success;
    }
    out << app::texts::copies_heading(game) << '\n';
    for (std::size_t i = 0; i < states.size(); ++i) {
        const app::offered_state& state = states[i];
        const bool original = state.entry && *state.entry == 0;
        if (state.entry && i != 0 && !original) {
            continue;  // only the window reaches the older ones
        }
        const std::string how = !state.entry ? system::utf8(state.copy.file)
                                : original   ? "restore --original"
                                             : "restore --undo";
        out << app::texts::listed_copy(app::state_description(state), how) << '\n';
    }
    return exit_status::success;
}

int run_restore(const invocation& call, std::ostream& out, std::ostream& err) {
    if (call.list) {
        return list_states(call.file(0), out, err);
    }
    if (call.undo || call.original) {
        const app::kept_table which =
            call.original ? app::kept_table::original : app::kept_table::before_last_write;
        return tell(app::restore_kept_table(call.file(0), which), out, err);
    }
    return tell(app::restore_executable(call.file(0), call.file(1), call.force), out, err);
}

struct command {
    const char* name;
    const char* usage;  // after the program's name
    const char* help;
    std::size_t least_files;
    std::size_t most_files;
    // Its options, each by the GNU syntax (see parse).
    bool takes_backup;
    bool takes_force;
    bool takes_output;
    bool takes_list;
    bool takes_quiet;
    bool takes_format;
    // The file that "-" may stand for (standard input): MAP, or none.
    bool reads_a_map;
    int (*run)(const invocation&, std::ostream&, std::ostream&);
};

constexpr command commands[] = {
    {"export", texts::export_usage, texts::export_help, 1, 1, false, true, true, false, false,
     false, false, run_export},
    {"import", texts::import_usage, texts::import_help, 2, 2, true, true, false, false, true, false,
     true, run_import},
    {"diff", texts::diff_usage, texts::diff_help, 2, 2, false, false, false, false, false, true,
     true, run_diff},
    {"restore", texts::restore_usage, texts::restore_help, 1, 2, false, true, false, true, false,
     false, false, run_restore},
};

const command* command_named(const argument& name) {
    const auto found = std::find_if(std::begin(commands), std::end(commands),
                                    [&](const command& c) { return is(name, c.name); });
    return found == std::end(commands) ? nullptr : found;
}

void show_help(std::ostream& out) {
    out << texts::usage_heading << '\n';
    for (const command& c : commands) {
        out << "  " << program << ' ' << c.usage << '\n';
    }
    for (const char* usage : texts::other_usages) {
        out << "  " << program << ' ' << usage << '\n';
    }
    out << '\n' << texts::about << '\n' << texts::commands_heading << '\n';
    for (const command& c : commands) {
        out << c.help;
    }
    out << texts::help_help << texts::options << '\n' << texts::exit_statuses;
}

void show_command_help(const command& c, std::ostream& out) {
    out << texts::usage_heading << ' ' << program << ' ' << c.usage << '\n' << c.help;
}

// The option among the arguments that a value was missing for: the last of
// its spellings given.
std::string option_missing_its_value(const std::vector<std::string>& args) {
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
        if (*arg == "-o" || *arg == "--output" || *arg == "--format") {
            return *arg;
        }
    }
    return "--output";
}

// The command's options and files, by the GNU syntax that CLI11 reads:
// long options with their value after a blank or "=", short ones bundled
// (-bf) and with their value attached (-oARCHIVO), "--" ending the
// options; or what was wrong with them, in the user's words.
std::optional<std::string> read_options(const command& cmd, const std::vector<std::string>& args,
                                        invocation& call) {
    CLI::App parser;
    parser.set_help_flag();
    parser.allow_extras();
    std::string output;
    std::string format;
    if (cmd.takes_backup) {
        parser.add_flag("-b,--backup", call.backup);
    }
    if (cmd.takes_force) {
        parser.add_flag("-f,--force", call.force);
    }
    CLI::Option* output_option =
        cmd.takes_output ? parser.add_option("-o,--output", output) : nullptr;
    if (cmd.takes_list) {
        parser.add_flag("--list", call.list);
        parser.add_flag("--undo", call.undo);
        parser.add_flag("--original", call.original);
    }
    if (cmd.takes_quiet) {
        parser.add_flag("-q,--quiet", call.quiet);
    }
    CLI::Option* format_option = cmd.takes_format ? parser.add_option("--format", format) : nullptr;
    std::vector<std::string> files;
    parser.add_option("files", files);
    // CLI11 would take the next argument for an empty value after "=".
    const auto ended = std::find(args.begin(), args.end(), "--");
    for (const char* option : {"--output=", "--format="}) {
        if (std::find(args.begin(), ended, option) != ended) {
            const std::string name(option, std::strlen(option) - 1);
            return name == "--format" ? texts::needs_a_format(name) : texts::needs_a_file(name);
        }
    }
    try {
        parser.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ParseError&) {
        const std::string option = option_missing_its_value(args);
        return option == "--format" ? texts::needs_a_format(option) : texts::needs_a_file(option);
    }
    // CLI11 keeps the "--" that ended the options among what it did not take.
    for (const std::string& extra : parser.remaining()) {
        if (extra != "--") {
            return texts::unknown_option_for(extra, cmd.name);
        }
    }
    if (output_option && output_option->count() > 0) {
        if (output.empty()) {
            return texts::needs_a_file(option_missing_its_value(args));
        }
        call.output = std::filesystem::u8path(output);
    }
    if (format_option && format_option->count() > 0 && format != "tsv") {
        return texts::unknown_format(format);
    }
    call.tsv = format == "tsv";
    for (const std::string& file : files) {
        if (file.empty()) {
            return std::string(texts::empty_file_name);
        }
        call.files.push_back(std::filesystem::u8path(file));
    }
    return std::nullopt;
}

// The command's files, in number, and "-" only where a map may be read.
std::optional<std::string> check_files(const command& cmd, const invocation& call) {
    const std::size_t count = call.files.size();
    if (count < cmd.least_files || count > cmd.most_files) {
        const char* needed = cmd.least_files == cmd.most_files
                                 ? (cmd.least_files == 1 ? texts::exe : texts::exe_and_map)
                                 : texts::exe_and_maybe_copy;
        return texts::needs_files(cmd.name, needed, count);
    }
    if (call.list && (count != 1 || call.force || call.undo || call.original)) {
        return texts::list_takes_exe_alone(cmd.name);
    }
    if ((call.undo || call.original) &&
        (count != 1 || call.force || (call.undo && call.original))) {
        return texts::kept_table_takes_exe_alone(call.undo ? "--undo" : "--original");
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (is_standard_stream(call.files[i]) && !(cmd.reads_a_map && i == 1)) {
            return std::string(texts::standard_input_only_as_map);
        }
    }
    return std::nullopt;
}

std::optional<std::string> parse(const command& cmd, const std::vector<argument>& args,
                                 invocation& call) {
    std::vector<std::string> words;
    for (std::size_t i = 1; i < args.size(); ++i) {
        words.push_back(shown(args[i]));
    }
    if (std::optional<std::string> wrong = read_options(cmd, words, call)) {
        return wrong;
    }
    return check_files(cmd, call);
}

int usage_error(const std::string& what, std::ostream& err) {
    err << program << ": " << what << '\n' << texts::try_help() << '\n';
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
        return usage_error(args.size() == 2 ? texts::unknown_command(shown(args[1]))
                                            : texts::one_command_only(shown(args[0])),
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
        return usage_error(texts::missing_command, err);
    }
    if (asks_for_help(args[0]) || is(args[0], "help")) {
        return run_help(args, out, err);
    }
    if (is(args[0], "--version") || is(args[0], "-V")) {
        if (args.size() > 1) {
            return usage_error(texts::extra_after(shown(args[1]), shown(args[0])), err);
        }
        out << program << ' ' << release::version << '\n';
        return exit_status::success;
    }
    const command* found = command_named(args[0]);
    if (!found && args[0].size() > 1 && args[0].front() == '-') {
        return usage_error(texts::unknown_option(shown(args[0])), err);
    }
    if (!found) {
        return usage_error(texts::unknown_command(shown(args[0])), err);
    }
    if (asks_for_command_help(args)) {
        show_command_help(*found, out);
        return exit_status::success;
    }
    invocation call;
    if (const std::optional<std::string> wrong = parse(*found, args, call)) {
        return usage_error(*wrong, err);
    }
    const told_while_waiting waiting(err);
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
