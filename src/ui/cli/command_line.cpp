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
#include "tarvolo/cli/console_dialogs.hpp"
#include "tarvolo/map/archive_labels.hpp"
#include "tarvolo/version.hpp"

namespace tarvolo {

namespace {

constexpr const char* usage_text =
    "Usage:\n"
    "  tarvolo-chants export [--] EXE\n"
    "  tarvolo-chants import [--backup] [--] EXE MAP\n"
    "  tarvolo-chants diff [--] EXE MAP\n"
    "  tarvolo-chants --help | --version\n";

constexpr const char* help_text =
    "Views and changes which chant each team is given in the Tarvolo executable.\n"
    "\n"
    "  export EXE          write the chant table of EXE to \"<name> chants map.csv\"\n"
    "                      in the current directory\n"
    "  import EXE MAP      write the entries that the chants map MAP lists into EXE\n"
    "    --backup          first copy EXE to \"<name>.bak\" in the current directory\n"
    "  diff EXE MAP        list what importing MAP would change in EXE; writes nothing\n"
    "  --                  ends the options: a file name after it may start with -\n"
    "\n"
    "Exit status: 0 success, 1 a file could not be read or written, 2 bad usage,\n"
    "3 malformed chants map data.\n";

// Options are ASCII, so they compare equal whatever the native character type.
bool is(const argument& arg, std::string_view option) {
    return std::equal(arg.begin(), arg.end(), option.begin(), option.end(),
                      [](auto a, char b) { return a == static_cast<decltype(a)>(b); });
}

struct command {
    argument name;
    bool backup = false;
    std::vector<std::filesystem::path> files;
};

std::optional<command> parse(const std::vector<argument>& args) {
    if (args.empty()) {
        return std::nullopt;
    }
    command parsed;
    parsed.name = args.front();
    bool options_ended = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (options_ended) {
            parsed.files.emplace_back(args[i]);
        } else if (is(args[i], "--")) {
            options_ended = true;
        } else if (is(args[i], "--backup") && is(parsed.name, "import")) {
            parsed.backup = true;
        } else if (!args[i].empty() && args[i].front() == '-' && args[i].size() > 1) {
            return std::nullopt;
        } else {
            parsed.files.emplace_back(args[i]);
        }
    }
    const std::size_t wanted = is(parsed.name, "export") ? 1 : 2;
    if (parsed.files.size() != wanted || parsed.files.front().empty()) {
        return std::nullopt;
    }
    return parsed;
}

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
    return ended.what == result::malformed_map ? exit_status::malformed_map
                                               : exit_status::io_failure;
}

// The changes first, as far as the import would get, then how it ended.
int show_preview(const command& cmd, std::ostream& out, std::ostream& err) {
    const import_preview preview = preview_import(cmd.files[0], cmd.files[1]);
    for (const entry_change& change : preview.changes) {
        out << "Team ID " << change.team.value() << ": " << describe(change.before) << " -> "
            << describe(change.after) << '\n';
    }
    if (preview.ended.succeeded()) {
        out << texts::entries_would_change(preview.changes.size()) << '\n';
    } else {
        err << message_for(preview.ended).text << '\n';
    }
    return exit_status_for(preview.ended);
}

int run_operation(const command& cmd, std::ostream& out, std::ostream& err) {
    if (is(cmd.name, "diff")) {
        return show_preview(cmd, out, err);
    }
    console_dialogs dialogs(out, err,
                            cmd.files.size() > 1 ? cmd.files[1] : std::filesystem::path());
    const outcome ended = is(cmd.name, "export") ? create_map(cmd.files[0], dialogs)
                                                 : import_map(cmd.files[0], cmd.backup, dialogs);
    return exit_status_for(ended);
}

}  // namespace

int run_command_line(const std::vector<argument>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && is(args[0], "--help")) {
        out << help_text << '\n' << usage_text;
        return exit_status::success;
    }
    if (args.size() == 1 && is(args[0], "--version")) {
        out << "tarvolo-chants " << release::version << '\n';
        return exit_status::success;
    }
    const std::optional<command> cmd = parse(args);
    const bool known =
        cmd && (is(cmd->name, "export") || is(cmd->name, "import") || is(cmd->name, "diff"));
    if (!known) {
        err << usage_text;
        return exit_status::bad_usage;
    }
    try {
        return run_operation(*cmd, out, err);
    } catch (const std::exception& e) {
        err << "tarvolo-chants: " << e.what() << '\n';
        return exit_status::io_failure;
    }
}

}  // namespace tarvolo
