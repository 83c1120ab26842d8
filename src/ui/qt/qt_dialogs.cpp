/*
 * Puts messages, questions and choosers on screen with Qt widgets, while diagnostics go to
 * standard error. The boxes, the menu and the file dialogs take parent_ as their parent and run
 * their own event loop through exec(), so a call returns once the user has answered. The open and
 * save choosers set only what differs between them, then share chosen(), which adds the sidebar
 * and filters and reads the answer. Dismissing the menu or a chooser is an ordinary outcome, given
 * back as nullopt or an empty path.
 */
#include "tarvolo/qt/qt_dialogs.hpp"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTranslator>
#include <QUrl>
#include <iostream>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/qt/game_places.hpp"
#include "tarvolo/qt/path_text.hpp"

namespace tarvolo::ui {

namespace {

void show_box(QWidget* parent, QMessageBox::Icon icon, const std::string& text) {
    QMessageBox box(icon, QString::fromUtf8(app::texts::app_name), QString::fromStdString(text),
                    QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

bool translate_qt_texts(QCoreApplication& application) {
    // The application owns the translator, which must outlive this call because Qt looks texts up
    // in it while it is installed; only a failed load deletes it here.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Spanish, QLocale::Spain), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void qt_dialogs::show_information(const std::string& text) {
    show_box(parent_, QMessageBox::Information, text);
}

void open_folder_of(const std::filesystem::path& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(to_qstring(file.parent_path())));
}

// Aceptar, the default and Escape's answer, and Abrir carpeta beside it.
void qt_dialogs::show_file_information(const std::string& text, const std::filesystem::path& file) {
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(app::texts::app_name),
                    QString::fromStdString(text), QMessageBox::Ok, parent_);
    QAbstractButton* open =
        box.addButton(QString::fromUtf8(app::texts::open_folder), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    // A button added by role has no StandardButton value to compare with the result of exec(), so
    // the clicked pointer is compared. The box owns that button, so this must happen before it
    // goes out of scope.
    if (box.clickedButton() == open) {
        open_folder_of(file);
    }
}

void qt_dialogs::show_error(const std::string& text) {
    show_box(parent_, QMessageBox::Critical, text);
}

// Yes or No, No the default and the answer to Escape.
bool qt_dialogs::ask(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(app::texts::app_name),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void qt_dialogs::show_diagnostic(const std::string& text) {
    std::cerr << "tarvolo-chants-tool: ";
    std::cerr << text << std::endl;
}

// A menu under the control that asked, its first item ready for Return.
std::optional<std::size_t> qt_dialogs::choose_one(const std::vector<std::string>& items) {
    QMenu menu(parent_);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The item's index travels with its action, so two items with the same text stay distinct:
        // choosing the third gives 2.
        menu.addAction(QString::fromStdString(items[i]))->setData(static_cast<int>(i));
    }
    QWidget* asking = QApplication::focusWidget();
    // The menu opens at the lower left corner of the focused widget, or at the mouse pointer when
    // no widget of the application has the focus.
    const QPoint where = asking ? asking->mapToGlobal(QPoint(0, asking->height())) : QCursor::pos();
    // constFirst() must not be called on an empty list.
    if (!menu.actions().isEmpty()) {
        menu.setActiveAction(menu.actions().constFirst());
    }
    const QAction* chosen = menu.exec(where);
    if (!chosen) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(chosen->data().toInt());
}

// Qt's own chooser: it matches its filters whatever the letter case.
std::filesystem::path qt_dialogs::chosen(QFileDialog& dialog, const app::file_filter& filter) {
    // The sidebar places set below appear only in Qt's own dialog, not in a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QList<QUrl> places;
    for (const QString& place :
         game_places(QDir::homePath(), QProcessEnvironment::systemEnvironment())) {
        places << QUrl::fromLocalFile(place);
    }
    dialog.setSidebarUrls(places);
    QStringList filters;
    for (const app::offered_filter& offered : app::offered_filters(filter)) {
        filters << QString::fromStdString(offered.shown);  // Qt reads the pattern in it
    }
    dialog.setNameFilters(filters);
    // Clears the one flag and keeps the dialog's other filter bits.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return to_path(dialog.selectedFiles().constFirst());
}

std::filesystem::path qt_dialogs::choose_file(const app::open_file_request& request) {
    QFileDialog dialog(parent_, QString::fromStdString(request.title),
                       QString::fromStdString(request.start_folder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog, request.filter);
}

std::filesystem::path qt_dialogs::choose_save_file(const app::save_file_request& request) {
    QFileDialog dialog(parent_, QString::fromStdString(request.title),
                       QString::fromStdString(request.start_folder));
    // In this mode Qt itself asks before an existing file is chosen for overwriting.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added only when the typed name has no suffix: "songs" becomes "songs.csv", while "songs.txt"
    // stays as it is.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(to_qstring(request.proposed_name));
    return chosen(dialog, request.filter);
}

}  // namespace tarvolo::ui
