#include "command_line.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>

#include "archive_labels.hpp"
#include "console_dialogs.hpp"
#include "create_map.hpp"
#include "failures.hpp"
#include "import_map.hpp"
#include "import_preview.hpp"
#include "tarvolo/version.hpp"
#include "texts.hpp"

namespace tarvolo {

namespace {

constexpr const char* usage_text =
    "Usage:\n"
    "  tarvolo-chants export EXE\n"
    "  tarvolo-chants import [--backup] EXE MAP\n"
    "  tarvolo-chants diff EXE MAP\n"
    "  tarvolo-chants --help | --version\n";

constexpr const char* help_text =
    "Views and changes which chant each team is given in the Tarvolo executable.\n"
    "\n"
    "  export EXE          write the chant table of EXE to \"<name> chants map.csv\"\n"
    "                      in the current directory\n"
    "  import EXE MAP      write the entries that the chants map MAP lists into EXE\n"
    "    --backup          first copy EXE to \"<name>.bak\" in the current directory\n"
    "  diff EXE MAP        list what importing MAP would change in EXE; writes nothing\n"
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
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (is(args[i], "--backup") && is(parsed.name, "import")) {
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

int show_preview(const command& cmd, std::ostream& out, std::ostream& err) {
    import_preview preview;
    auto list_changes = [&] {
        for (const entry_change& change : preview.changes()) {
            out << "Team ID " << change.team_id << ": " << describe(change.before) << " -> "
                << describe(change.after) << '\n';
        }
    };
    preview_outcome outcome;
    try {
        outcome = preview.run(cmd.files[0], cmd.files[1]);
    } catch (const malformed_data&) {
        list_changes();
        throw;
    }
    list_changes();
    switch (outcome) {
        case preview_outcome::complete:
            out << preview.changes().size() << " entries would change\n";
            return exit_status::success;
        case preview_outcome::executable_unreadable:
            err << "Error al leer " << cmd.files[0].filename().u8string() << '\n';
            break;
        case preview_outcome::map_unreadable:
            err << texts::map_reading_failed << '\n';
            break;
        case preview_outcome::executable_too_short:
            err << texts::executable_too_short << '\n';
            break;
    }
    return exit_status::io_failure;
}

int run_operation(const command& cmd, std::ostream& out, std::ostream& err) {
    if (is(cmd.name, "diff")) {
        return show_preview(cmd, out, err);
    }
    console_dialogs dialogs(out, err,
                            cmd.files.size() > 1 ? cmd.files[1] : std::filesystem::path());
    if (is(cmd.name, "export")) {
        create_map(cmd.files[0], dialogs);
    } else {
        import_map(cmd.files[0], cmd.backup, dialogs);
    }
    return dialogs.error_shown() ? exit_status::io_failure : exit_status::success;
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
    } catch (const malformed_data& e) {
        err << e.what() << '\n';
        return exit_status::malformed_map;
    } catch (const std::exception& e) {
        err << "tarvolo-chants: " << e.what() << '\n';
        return exit_status::io_failure;
    }
}

}  // namespace tarvolo
