#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo {

open_file_request executable_chooser() {
    return {".", "Select a file", {"Tarvolo Executable", "*.exe"}};
}

open_file_request chants_map_chooser() {
    return {".", "Select a CSV file", {"CSV file", "*.csv"}};
}

}  // namespace tarvolo
