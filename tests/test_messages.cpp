#include "tarvolo/app/messages.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace tarvolo {
namespace {

using kind = message::kind;

outcome ended_as(result what, const char* detail = "") {
    return {what, detail};
}

struct message_case {
    const char* name;
    outcome ended;
    kind shown_as;
    std::string text;
};

class Messages : public ::testing::TestWithParam<message_case> {};

// Every text the user can be told, letter for letter.
TEST_P(Messages, TellEachOutcomeInItsOwnWords) {
    const message told = message_for(GetParam().ended);
    EXPECT_EQ(told.shown_as, GetParam().shown_as);
    EXPECT_EQ(told.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Messages,
    ::testing::Values(
        message_case{"created", ended_as(result::map_created), kind::information, "Mapa generado"},
        message_case{"imported", ended_as(result::map_imported), kind::information,
                     "Mapa importado"},
        message_case{"nothing_selected", ended_as(result::no_executable_selected),
                     kind::information, "Seleccione primero el ejecutable de Tarvolo"},
        message_case{"export_failed", ended_as(result::map_creation_failed), kind::error,
                     "Error al generar mapa"},
        message_case{"map_unreadable", ended_as(result::map_reading_failed), kind::error,
                     "Error al leer mapa"},
        message_case{"write_failed", ended_as(result::executable_write_failed), kind::error,
                     "Error al escribir en Tarvolo.exe\n"
                     "ejecute como administrador o revise los permisos"},
        message_case{"import_into_short_file", ended_as(result::executable_too_short), kind::error,
                     "Error al escribir en Tarvolo.exe\n"
                     "el archivo es demasiado corto para contener la tabla de canticos"},
        // The preview only reads: its failures never speak of writing.
        message_case{"preview_unreadable", ended_as(result::executable_unreadable, "juego.exe"),
                     kind::error, "Error al leer juego.exe"},
        message_case{"preview_of_short_file", ended_as(result::table_missing, "juego.exe"),
                     kind::error,
                     "Error al leer juego.exe\n"
                     "el archivo es demasiado corto para contener la tabla de canticos"},
        message_case{"malformed",
                     ended_as(result::malformed_map,
                              "map line 4: BIN ID \"x\" is not a whole decimal number"),
                     kind::diagnostic, "map line 4: BIN ID \"x\" is not a whole decimal number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Report, ShowsEachKindThroughItsOwnChannel) {
    testing::recording_dialogs dialogs;
    report(ended_as(result::map_imported), dialogs);
    report(ended_as(result::map_reading_failed), dialogs);
    report(ended_as(result::malformed_map, "map line 2: the row has 1 field"), dialogs);
    EXPECT_EQ(dialogs.boxes,
              (std::vector<std::string>{"info: Mapa importado", "error: Error al leer mapa"}));
    EXPECT_EQ(dialogs.diagnostics, std::vector<std::string>{"map line 2: the row has 1 field"});
}

TEST(EntriesWouldChange, CountsInTheRightNumber) {
    EXPECT_EQ(texts::entries_would_change(0), "0 entries would change");
    EXPECT_EQ(texts::entries_would_change(1), "1 entry would change");
    EXPECT_EQ(texts::entries_would_change(221), "221 entries would change");
}

}  // namespace
}  // namespace tarvolo
