#include "tarvolo/app/user_dialogs.hpp"

#include "tarvolo/app/texts.hpp"

namespace tarvolo {

open_file_request executable_chooser() {
    return {".",
            texts::executable_chooser_title,
            {texts::executable_filter, texts::executable_pattern}};
}

open_file_request chants_map_chooser() {
    return {".", texts::map_chooser_title, {texts::map_filter, texts::map_pattern}};
}

}  // namespace tarvolo
