#include "tarvolo/qt/qt_dialogs.hpp"

#include <QFileDialog>
#include <QMessageBox>
#include <iostream>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/qt/path_text.hpp"

namespace tarvolo::ui {

namespace {

void show_box(QWidget* parent, QMessageBox::Icon icon, const std::string& text) {
    QMessageBox box(icon, QString::fromUtf8(app::texts::app_name), QString::fromStdString(text),
                    QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

QString any_case_pattern(const std::string& pattern) {
    QString any_case;
    for (const QChar c : QString::fromStdString(pattern)) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        any_case += lower == upper ? QString(c) : QString("[%1%2]").arg(lower, upper);
    }
    return any_case;
}

void qt_dialogs::show_information(const std::string& text) {
    show_box(parent_, QMessageBox::Information, text);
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

std::filesystem::path qt_dialogs::choose_file(const app::open_file_request& request) {
    const QString filter = QString::fromStdString(request.filter.label) + " (" +
                           any_case_pattern(request.filter.pattern) + ")";
    const QString chosen =
        QFileDialog::getOpenFileName(parent_, QString::fromStdString(request.title),
                                     QString::fromStdString(request.start_folder), filter);
    return chosen.isEmpty() ? std::filesystem::path() : to_path(chosen);
}

}  // namespace tarvolo::ui
