// Prints, as one JSON object, the texts that the tests written in Python
// look for, so that those tests take them from texts.hpp as the C++ tests
// do. Under Wine it runs as the Windows program it is built as.
#include <iostream>
#include <string>

#include "tarvolo/app/texts.hpp"

namespace {

std::string quoted(const std::string& text) {
    std::string json = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else {
            json += c;
        }
    }
    return json + '"';
}

// The words before a number that a text puts in.
std::string before_the_number(const std::string& text) {
    return text.substr(0, text.find("7"));
}

}  // namespace

int main() {
    using namespace tarvolo::app;
    const std::pair<const char*, std::string> entries[] = {
        {"app_name", texts::app_name},
        {"executable_chooser_title", texts::executable_chooser_title},
        {"map_chooser_title", texts::map_chooser_title},
        {"map_created", texts::map_created},
        {"map_creation_failed", texts::map_creation_failed},
        {"map_imported", texts::map_imported},
        {"could_not", texts::could_not},
        {"close", texts::steps::close},
        {"import_stopped", before_the_number(texts::import_stopped_at(7))},
        {"findings_intro", texts::findings::intro},
        {"executable_restored", texts::executable_restored},
        {"map_kept", texts::map_kept},
        {"no_entry_changed", texts::entries_changed(0)},
        {"untouched_kept_at", texts::untouched_kept_at},
        {"changed_outside_the_table", before_the_number(texts::changed_outside_the_table("", "7"))},
        {"state_before_import",
         texts::state_before_item(false, "", "")
             .substr(0, texts::state_before_item(false, "", "").find('\xC2'))},
    };
    std::cout << '{';
    const char* separator = "";
    for (const auto& [name, text] : entries) {
        std::cout << separator << quoted(name) << ": " << quoted(text);
        separator = ", ";
    }
    std::cout << "}\n";
    return 0;
}
