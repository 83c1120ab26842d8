#include "tarvolo/cli/command_line.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>

#include "tarvolo/app/create_map.hpp"
#include "tarvolo/app/import_map.hpp"
#include "tarvolo/app/import_preview.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/texts.hpp"
#include "tarvolo/map/archive_labels.hpp"
#include "tarvolo/version.hpp"

namespace tarvolo {

namespace {

constexpr const char* program = "tarvolo-chants";

constexpr const char* usage_text =
    "Usage:\n"
    "  tarvolo-chants export [--] EXE\n"
    "  tarvolo-chants import [--backup] [--force] [--] EXE MAP\n"
    "  tarvolo-chants diff [--] EXE MAP\n"
    "  tarvolo-chants --help | --version\n";

constexpr const char* help_text =
    "Views and changes which chant each team is given in the Tarvolo executable.\n"
    "\n"
    "  export EXE          write the chant table of EXE to \"<name> chants map.csv\"\n"
    "                      in the current directory\n"
    "  import EXE MAP      write the entries that the chants map MAP lists into EXE\n"
    "    --backup          first copy EXE to \"<name>.bak\" in the current directory\n"
    "    --force           import a map that holds surprises (a first row that is not\n"
    "                      the header, a label that is none of the four, a row that\n"
    "                      stops the import part-way) as it reads; without it such a\n"
    "                      map is told and nothing is written\n"
    "  diff EXE MAP        list what importing MAP would change in EXE, after what\n"
    "                      import would ask about; writes nothing\n"
    "  --                  ends the options: a file name after it may start with -\n"
    "  -h, --help          show this help\n"
    "  -V, --version       show the version\n"
    "\n"
    "Exit status: 0 success, 1 a file could not be read or written, 2 bad usage,\n"
    "3 a row of the chants map stopped the import, 4 the map holds surprises and\n"
    "nothing was written (see --force).\n";

// Options are ASCII, so they compare equal whatever the native character type.
bool is(const argument& arg, std::string_view option) {
    return std::equal(arg.begin(), arg.end(), option.begin(), option.end(),
                      [](auto a, char b) { return a == static_cast<decltype(a)>(b); });
}

std::string shown(const argument& arg) {
    return std::filesystem::path(arg).u8string();
}

struct invocation {
    bool backup = false;
    bool force = false;
    std::vector<std::filesystem::path> files;
};

std::string describe(const chant_entry& entry) {
    const std::string_view label = archive_label(entry.archive_index);
    std::string text = std::to_string(entry.bin_id) + ' ';
    if (label.empty()) {
        return text + "(archive index " + std::to_string(entry.archive_index) + ')';
    }
    return text + std::string(label);
}

int exit_status_for(const outcome& ended) {
    if (ended.succeeded()) {
        return exit_status::success;
    }
    switch (ended.what) {
        case result::import_stopped:
            return exit_status::malformed_map;
        case result::import_declined:
            return exit_status::surprising_map;
        default:
            return exit_status::io_failure;
    }
}

void print_lines(const std::vector<std::string>& lines, std::ostream& to) {
    for (const std::string& line : lines) {
        to << line << '\n';
    }
}

// The window's box, as lines: on standard output for a success, on standard
// error otherwise.
int tell(const outcome& ended, std::ostream& out, std::ostream& err) {
    const message told = message_for(ended);
    if (told.shown_as != message::kind::none) {
        (ended.succeeded() ? out : err) << told.text << '\n';
    }
    return exit_status_for(ended);
}

int run_export(const invocation& call, std::ostream& out, std::ostream& err) {
    return tell(export_map(call.files[0]), out, err);
}

// A map that holds surprises is told, and nothing is written, unless forced.
int run_import(const invocation& call, std::ostream& out, std::ostream& err) {
    const bool force = call.force;
    return tell(import_map_file(call.files[0], call.backup, call.files[1],
                                [force, &err](const import_preview& checked) {
                                    if (!force) {
                                        err << texts::findings::intro << '\n';
                                        print_lines(findings_lines(checked), err);
                                        err << texts::findings::nothing_written << '\n';
                                    }
                                    return force;
                                }),
                out, err);
}

// What the import would ask about, then the changes, as far as the import
// would get, then how it ended; a stop is told once, among the findings.
int run_diff(const invocation& call, std::ostream& out, std::ostream& err) {
    const import_preview preview = preview_import(call.files[0], call.files[1]);
    print_lines(findings_lines(preview), out);
    for (const entry_change& change : preview.changes) {
        out << "Team ID " << change.team.value() << ": " << describe(change.before) << " -> "
            << describe(change.after) << '\n';
    }
    if (preview.ended.succeeded()) {
        out << texts::entries_would_change(preview.changes.size()) << '\n';
    }
    if (preview.ended.what == result::import_stopped) {
        return exit_status::malformed_map;
    }
    return tell(preview.ended, out, err);
}

struct command {
    const char* name;
    const char* files;  // as the usage names them
    std::size_t file_count;
    bool takes_import_options;  // --backup and --force
    int (*run)(const invocation&, std::ostream&, std::ostream&);
};

constexpr command commands[] = {
    {"export", "EXE", 1, false, run_export},
    {"import", "EXE MAP", 2, true, run_import},
    {"diff", "EXE MAP", 2, false, run_diff},
};

// What was wrong with the command line, or nothing.
std::optional<std::string> parse(const command& cmd, const std::vector<argument>& args,
                                 invocation& call) {
    bool options_ended = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!options_ended && is(args[i], "--")) {
            options_ended = true;
        } else if (!options_ended && is(args[i], "--backup") && cmd.takes_import_options) {
            call.backup = true;
        } else if (!options_ended && is(args[i], "--force") && cmd.takes_import_options) {
            call.force = true;
        } else if (!options_ended && args[i].size() > 1 && args[i].front() == '-') {
            return "unknown option \"" + shown(args[i]) + "\" for " + cmd.name;
        } else if (args[i].empty()) {
            return "an empty file name";
        } else {
            call.files.emplace_back(args[i]);
        }
    }
    if (call.files.size() != cmd.file_count) {
        return std::string(cmd.name) + " takes " + cmd.files + ", not " +
               std::to_string(call.files.size()) +
               (call.files.size() == 1 ? " file name" : " file names");
    }
    return std::nullopt;
}

int usage_error(const std::string& what, std::ostream& err) {
    err << program << ": " << what << '\n'
        << "Try '" << program << " --help' for more information.\n";
    return exit_status::bad_usage;
}

}  // namespace

int run_command_line(const std::vector<argument>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (is(args[0], "--help") || is(args[0], "-h"))) {
        out << help_text << '\n' << usage_text;
        return exit_status::success;
    }
    if (args.size() == 1 && (is(args[0], "--version") || is(args[0], "-V"))) {
        out << program << ' ' << release::version << '\n';
        return exit_status::success;
    }
    if (args.empty()) {
        return usage_error("no command given", err);
    }
    const auto found = std::find_if(std::begin(commands), std::end(commands),
                                    [&](const command& c) { return is(args[0], c.name); });
    if (found == std::end(commands)) {
        return usage_error("unknown command \"" + shown(args[0]) + "\"", err);
    }
    invocation call;
    if (const std::optional<std::string> wrong = parse(*found, args, call)) {
        return usage_error(*wrong, err);
    }
    try {
        return found->run(call, out, err);
    } catch (const std::exception& e) {
        err << program << ": " << e.what() << '\n';
        return exit_status::io_failure;
    }
}

int finish_output(std::ostream& out, const std::optional<system::io_failure>& failed,
                  std::ostream& err, int status) {
    out.flush();
    if (!failed) {
        return status;
    }
    err << failure_line(*failed) << '\n';
    err.flush();
    return exit_status::io_failure;
}

}  // namespace tarvolo
