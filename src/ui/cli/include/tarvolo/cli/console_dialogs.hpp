#pragma once

#include <ostream>

#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo {

// Message boxes as lines on the console; the chooser answers with a path
// given on the command line.
class console_dialogs : public user_dialogs {
  public:
    console_dialogs(std::ostream& out, std::ostream& err, std::filesystem::path chosen_file = {})
        : out_(out), err_(err), chosen_file_(std::move(chosen_file)) {}

    void show_information(const std::string& text) override { out_ << text << '\n'; }
    void show_error(const std::string& text) override { err_ << text << '\n'; }
    void show_diagnostic(const std::string& text) override { err_ << text << '\n'; }
    std::filesystem::path choose_file(const open_file_request&) override { return chosen_file_; }

  private:
    std::ostream& out_;
    std::ostream& err_;
    std::filesystem::path chosen_file_;
};

}  // namespace tarvolo
