/*
 * Drives the main window and its dialogs as a user would, with mouse clicks and keys, and checks
 * the boxes shown, the widget geometry and the bytes left on disk. The tests take one of two ways.
 * Some give the window recording_dialogs, which hands out scripted answers and keeps what it was
 * asked; the others let real Qt boxes, menus and choosers open. A real modal box blocks the click
 * that opened it, so a timer started beforehand reads and closes it from the nested event loop.
 * Files are named relative to the scratch_dir made at the start of a test, so that object has to
 * come before the first file.
 */
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/restore.hpp"
#include "tarvolo/qt/main_window.hpp"
#include "tarvolo/qt/path_text.hpp"
#include "tarvolo/qt/qt_dialogs.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/table/chant_table.hpp"
#include "test_support.hpp"

using namespace tarvolo;
using namespace tarvolo::testing;

namespace {

// Decodes as UTF-8, so the accented letters of the Spanish messages survive the step from
// std::string to QString.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// QCOMPARE on two QStringLists names the first index that differs, which makes a failed comparison
// of several boxes readable.
QStringList qt_list(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) {
        list << QString::fromStdString(item);
    }
    return list;
}

// The window as its users know it: a client area of 400 x 200 pixels, the
// select button centred, the other widgets' top-left corners here. Written
// out, not read from the code that places them.
constexpr int window_width = 400;
constexpr int window_height = 200;
// These corners hold for a scale of 1, the 9 point font; at a larger font both coordinates are
// multiplied by the scale and rounded.
const QPoint path_label_at(60, 115);
const QPoint backup_checkbox_at(60, 135);
const QPoint import_button_at(10, 160);
const QPoint export_button_at(250, 160);
// The way back, beyond the design's five widgets, in its empty corner.
const QPoint restore_button_at(10, 10);

// Where a text does not fit its widget's place, the window grows and the
// widget keeps its natural width (the one rule of both windows): its width
// is the design's, at this scale, or just what lets every widget end 4
// pixels (at this scale) inside it, the centred one with that room on both
// sides.
int width_by_the_rule(const main_window& window, qreal scale) {
    // Rounded separately from the width. At 16 points the scale is 16/9, so the margin is 7.11,
    // taken as 7, and the design's width 711.1, taken as 711.
    const int margin = qRound(4 * scale);
    // The centred button needs the margin twice, as growing the window moves both its sides. A
    // button 420 pixels wide at scale 1 asks for a window of 428.
    int width = std::max(qRound(window_width * scale), window.my_btn()->width() + 2 * margin);
    // The path label is left out on purpose of the rule: a long path is shortened to its room and
    // does not widen the window. The list type is spelled out because the pointers are of
    // different widget classes.
    for (QWidget* widget : QList<QWidget*>{window.checkbox_backup(), window.my_btn2(),
                                           window.my_btn1(), window.restore_btn()}) {
        // QRect::right() is the last column inside the rectangle, hence the 1. A button at x 250
        // and 160 wide has right() 409, so it asks for 409 + 1 + 4 = 414, more than the design's
        // 400.
        width = std::max(width, widget->geometry().right() + 1 + margin);
    }
    return width;
}

QList<QLabel*> path_labels(const main_window& window) {
    // Counts the window's own labels and not those nested deeper, so a label left behind by an
    // earlier choice would show up as a second entry.
    return window.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

using real_boxes = scripted_chooser<qt_dialogs>;

// Reads every box the moment it is up, as "info: ", "error: " or
// "question: " after its icon, and closes it: a message with its OK button,
// a question with Yes or No as `yes` says.
class box_reader : public QObject {
  public:
    // Has to exist before the click that opens a box: that click returns only once the box is
    // closed, and it is this timer, running in the box's own event loop, that closes it.
    explicit box_reader(bool yes = true) : yes_(yes) {
        connect(&timer_, &QTimer::timeout, this, [this] { read_box(); });
        timer_.start(5);
    }
    // One entry for each box in the order they came up, with the titles kept in step, so a test
    // can check both what was said and that nothing more was said.
    QStringList boxes;
    QStringList titles;
    // Done while a question is up, before it is answered.
    std::function<void()> while_asked = [] {};

  private:
    // Runs at each tick, mostly with nothing to do. Another modal widget, such as a file chooser,
    // fails the cast and is left alone, so a second timer can deal with it.
    void read_box() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("read").toBool()) {
            return;
        }
        // The mark is set on the box itself and before anything else is done with it. A later tick
        // that still finds this box skips it, while the next box is a new object without the mark
        // and is read.
        box->setProperty("read", true);
        titles << box->windowTitle();
        // The icon tells a question from a message. A Warning icon means a question here, so
        // `while_asked` runs and the Yes or No button is clicked; the two other icons accepted
        // below are messages with an OK button.
        if (box->icon() == QMessageBox::Warning) {
            boxes << "question: " + box->text();
            while_asked();
            box->button(yes_ ? QMessageBox::Yes : QMessageBox::No)->click();
            return;
        }
        const bool error = box->icon() == QMessageBox::Critical;
        QVERIFY(error || box->icon() == QMessageBox::Information);
        boxes << (error ? "error: " : "info: ") + box->text();
        box->button(QMessageBox::Ok)->click();
    }
    bool yes_;
    QTimer timer_;
};

// The question before a map whose row `line` stops the import, with the
// rows above and below it.
QString stop_question(std::size_t line, const std::string& problem, std::size_t above,
                      std::size_t below) {
    return QString::fromStdString(
        "question: " + std::string(texts::findings::intro) + '\n' +
        texts::findings::stops_at(line, problem) + ' ' + texts::findings::rows_above(above) +
        texts::findings::rows_below(below) + '\n' + texts::findings::question);
}

}  // namespace

// Takes the file URLs that the desktop's file manager would be given.
class url_recorder : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> urls;

  public slots:
    // A slot, and not a plain method, because QDesktopServices finds its handler by name through
    // the meta-object system.
    void open(const QUrl& url) { urls << url; }
};

// Qt Test runs the private slots in the order they are declared, initTestCase before all others. A
// slot whose name ends in _data fills the table for the slot named without that ending, which then
// runs once for each row and reads the row with QFETCH. Each run builds its own window and
// dialogs, so no choice or tick passes from one test to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt's own words in Spanish, as the window has them.
    void initTestCase() {
        // A failure here stops the whole run. Later checks need the translation: the button words
        // "Aceptar", "Abrir", "Cancelar" and "Sí", and the key S as an answer to a question.
        QVERIFY2(translate_qt_texts(*qApp), "Qt's Spanish translation is not installed");
    }

    void fixed_size_and_title() {
        recording_dialogs dialogs;
        main_window window(dialogs);
        window.show();
        QCOMPARE(window.windowTitle(), QString(texts::app_name));
        // The expected width is worked out from the widgets after the window is shown, since the
        // width of their texts depends on the font in use. The height is the design's 200 and does
        // not grow with the texts.
        const QSize fixed(width_by_the_rule(window, 1), window_height);
        QVERIFY(fixed.width() >= window_width);
        QCOMPARE(window.size(), fixed);
        QCOMPARE(window.minimumSize(), fixed);
        QCOMPARE(window.maximumSize(), fixed);
        // With minimum and maximum size equal, Qt clamps the request, so 600 x 300 has to leave
        // the size as it was.
        window.resize(600, 300);
        QCOMPARE(window.size(), fixed);
    }

    void widgets_data() {
        // A row carries the widget's name as text, because the widget itself exists only once
        // widgets() has built a window.
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("top_left");
        QTest::newRow("my_btn2") << "my_btn2"
                                 << "Importar mapa de canticos" << import_button_at;
        QTest::newRow("my_btn1") << "my_btn1"
                                 << "Crear mapa de canticos" << export_button_at;
        QTest::newRow("checkbox_backup") << "checkbox_backup"
                                         << "Hacer backup de Tarvolo.exe" << backup_checkbox_at;
        QTest::newRow("restore_btn") << "restore_btn"
                                     << "Restaurar el juego\u2026" << restore_button_at;
    }

    void widgets() {
        QFETCH(QString, widget);
        QFETCH(QString, text);
        QFETCH(QPoint, top_left);
        recording_dialogs dialogs;
        main_window window(dialogs);
        window.show();
        // The casts give the branches one common type, as push buttons and the check box meet only
        // in QAbstractButton. A name that matches none of the first three selects the check box.
        QAbstractButton* button =
            widget == "my_btn2"       ? window.my_btn2()
            : widget == "my_btn1"     ? static_cast<QAbstractButton*>(window.my_btn1())
            : widget == "restore_btn" ? static_cast<QAbstractButton*>(window.restore_btn())
                                      : window.checkbox_backup();
        QCOMPARE(button->text(), text);
        QCOMPARE(button->pos(), top_left);
        // The height has to be the natural one exactly, while the width may be larger.
        QCOMPARE(button->height(), button->sizeHint().height());
        // Its natural width, never narrowed: the window holds it.
        QVERIFY(button->width() >= button->sizeHint().width());
        // The same 4 pixel margin as in width_by_the_rule. In a window 400 wide right() may be 395
        // at most, which leaves the columns 396 to 399 free.
        QVERIFY(button->geometry().right() < window.width() - 4);
        QVERIFY(button->isVisible());
    }

    void select_button_is_centred() {
        recording_dialogs dialogs;
        main_window window(dialogs);
        window.show();
        QPushButton* button = window.my_btn();
        QCOMPARE(button->text(), QString("Selecciona el ejecutable Tarvolo.exe"));
        QCOMPARE(button->size(), button->sizeHint());
        // As a QRectF the rectangle keeps half pixels in its centre. A button 233 wide in a window
        // of 400 can start at x 83, which puts its centre at 199.5 and not at 200; the tolerance
        // of one pixel allows for that. The 100 is half the window's height.
        const QRectF area(button->geometry());
        QVERIFY2(
            qAbs(area.center().x() - window.width() / 2.0) <= 1 &&
                qAbs(area.center().y() - 100) <= 1,
            qPrintable(QString("centre at %1,%2").arg(area.center().x()).arg(area.center().y())));
    }

    void starts_with_nothing_selected() {
        recording_dialogs dialogs;
        main_window window(dialogs);
        window.show();
        QVERIFY(window.filename().empty());
        QCOMPARE(window.backup_check(), 0);
        QVERIFY(!window.checkbox_backup()->isChecked());
        // Holds both when the window makes its label only after a choice and when it makes it at
        // once but hidden.
        for (QLabel* label : path_labels(window)) {
            QVERIFY(!label->isVisible());
        }
    }

    void choosing_replaces_the_label_and_cancelling_empties_it() {
        recording_dialogs dialogs;
        // The answers are used up in order, one for each time the chooser opens. The empty path is
        // what a cancelled chooser gives.
        dialogs.answers = {"/games/first/Tarvolo.exe", "/games/second/Tarvolo.exe", ""};
        main_window window(dialogs);
        window.show();
        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        // Two choices have to leave one label, showing the second path; a label added by each
        // click would pile up under the last one.
        QCOMPARE(path_labels(window).size(), 1);
        QCOMPARE(window.my_label()->text(), QString("/games/second/Tarvolo.exe"));
        QCOMPARE(window.my_label()->pos(), path_label_at);
        QVERIFY(window.my_label()->isVisible());
        QCOMPARE(window.filename(), std::filesystem::path("/games/second/Tarvolo.exe"));

        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        QCOMPARE(path_labels(window).size(), 1);
        QCOMPARE(window.my_label()->text(), QString());
        // Cancelling drops the earlier choice as well as its text, so the map buttons would ask
        // for an executable again.
        QVERIFY(window.filename().empty());

        // The cancelled chooser counts too: three clicks, three requests.
        QCOMPARE(dialogs.requests.size(), size_t(3));
        QCOMPARE(QString::fromStdString(dialogs.requests[0].title),
                 QString(texts::executable_chooser_title));
        QCOMPARE(QString::fromStdString(dialogs.requests[0].start_folder), QString("."));
        QCOMPARE(QString::fromStdString(dialogs.requests[0].filter.label),
                 QString("Tarvolo Executable"));
        QCOMPARE(QString::fromStdString(dialogs.requests[0].filter.pattern), QString("*.exe"));
    }

    void map_buttons_ask_for_the_executable_first() {
        scratch_dir dir;
        recording_dialogs dialogs;
        // The answer lies ready but must not be used. With no executable chosen both map buttons
        // stop at their message, so `requests` stays empty and no file appears in the folder.
        dialogs.answers = {"map.csv"};
        main_window window(dialogs);
        window.show();
        QTest::mouseClick(window.my_btn1(), Qt::LeftButton);
        QTest::mouseClick(window.my_btn2(), Qt::LeftButton);
        const std::string ask = std::string("info: ") + texts::select_executable_first;
        QCOMPARE(qt_list(dialogs.boxes), qt_list({ask, ask}));
        QVERIFY(dialogs.requests.empty());
        QVERIFY(std::filesystem::is_empty(dir.path()));
    }

    // The whole road: choose, export, edit, tick the backup, import.
    void export_then_import_with_backup() {
        scratch_dir dir;
        // The game lies in a subfolder while the map and Tarvolo.bak are looked for in the working
        // folder, so the checks tell the two folders apart.
        std::filesystem::create_directory("games");
        make_executable("games/Tarvolo.exe");
        const std::string original = read_file("games/Tarvolo.exe");
        recording_dialogs dialogs;
        // Two answers are enough for three steps: the first goes to the executable chooser, the
        // export writes under its fixed name without asking, and the second goes to the map
        // chooser of the import.
        dialogs.answers = {dir.path() / "games" / "Tarvolo.exe", "edited.csv"};
        main_window window(dialogs);
        window.show();

        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        QTest::mouseClick(window.my_btn1(), Qt::LeftButton);
        std::string map = read_file("Tarvolo chants map.csv");
        // One header and 221 rows, for the teams 0 to 220. The L matches the type that std::count
        // gives here, since QCOMPARE wants both sides of one type.
        QCOMPARE(std::count(map.begin(), map.end(), '\n'), 222L);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the map begins with these two lines.
        QVERIFY(map.rfind("Team ID,BIN ID,AFS FILE\r\n0,1000,0_sound.afs\r\n", 0) == 0);
        write_file("edited.csv", "Team ID,BIN ID,AFS FILE\r\n3,77,0_text.afs\r\n");

        QTest::mouseClick(window.checkbox_backup(), Qt::LeftButton);
        QCOMPARE(window.backup_check(), 1);
        QTest::mouseClick(window.my_btn2(), Qt::LeftButton);

        // Joining an empty name adds the closing separator, so a file name can follow directly.
        const std::string here = system::utf8(dir.path() / "");
        // Both boxes in the order of the clicks, the export's first. The map's 0_text.afs comes
        // back as the 1 in {77, 1}.
        QCOMPARE(qt_list(dialogs.boxes),
                 qt_list({"info: " + std::string(texts::map_created) + '\n' + here +
                              "Tarvolo chants map.csv",
                          imported_box({{3, {77, 1}}}) +
                              copies_lines("games/Tarvolo.exe", true, true)}));
        QCOMPARE(QString::fromStdString(dialogs.requests[1].title),
                 QString(texts::map_chooser_title));
        // The backup has to hold the game's bytes from before the import, which is why they were
        // read before the first click.
        QVERIFY(read_file("Tarvolo.bak") == original);
        const chant_table table = table_of("games/Tarvolo.exe");
        QVERIFY(table[3] == (chant_entry{77, 1}));
        // Team 4 is not in the edited map, so its entry has to be the sample's own: an import
        // changes the rows it is given and leaves the rest.
        QVERIFY(table[4] == sample_entry(4));
    }

    // A row that stops the import is told in a box; the window keeps its
    // state and goes on.
    void stopped_import_is_told_and_keeps_the_state() {
        scratch_dir dir;
        make_executable("Tarvolo.exe");
        write_file("bad.csv", "Team ID,BIN ID,AFS FILE\r\n3,77,\r\n3,65536,\r\n4,1,\r\n");
        recording_dialogs dialogs;
        dialogs.answers = {"Tarvolo.exe", "bad.csv"};
        main_window window(dialogs);
        window.show();
        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        QTest::mouseClick(window.checkbox_backup(), Qt::LeftButton);

        QTest::mouseClick(window.my_btn2(), Qt::LeftButton);

        // The question is recorded apart from the messages, so `boxes` holds just the error that
        // follows it. That error box shows the question was answered with yes; after a No no box
        // would come.
        QCOMPARE(
            qt_list(dialogs.boxes),
            qt_list({"error: " +
                     stopped_box(3, texts::rows::out_of_range("BIN ID", "65536", 65535), 1, 1) +
                     copies_lines("Tarvolo.exe", true, true)}));
        QCOMPARE(dialogs.questions.size(), size_t(1));
        QVERIFY(dialogs.diagnostics.empty());
        // The window must not forget the choice or the tick, so that the user can correct the map
        // and press the button again.
        QCOMPARE(window.filename(), std::filesystem::path("Tarvolo.exe"));
        QCOMPARE(window.backup_check(), 1);
        QVERIFY(window.isVisible());
    }

    // A path wider than the room right of the label is shortened in the
    // middle, keeping its start and its file name; the tooltip holds it all.
    void long_path_is_elided_in_the_middle() {
        const QString long_path =
            "C:\\Program Files (x86)\\Tarvolo Games\\Tarvolo Deluxe Edition\\Campeonatos y "
            "Temporadas\\Instalacion Principal\\Tarvolo.exe";
        recording_dialogs dialogs;
        dialogs.answers = {long_path.toStdString(), "C:\\games\\Tarvolo.exe"};
        main_window window(dialogs);
        window.show();
        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        QLabel* label = window.my_label();
        // 400 - 60 = 340 pixels. This is the design's room, and the label has to keep to it even
        // where the window has grown wider for its buttons.
        const int room = window_width - path_label_at.x();
        // Makes sure the path really is too wide in the font at hand; with a narrower font the
        // checks that follow would show nothing about shortening.
        QVERIFY(label->fontMetrics().horizontalAdvance(long_path) > room);
        QVERIFY(label->geometry().right() < window_width);
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= room);
        QVERIFY(label->text().contains(QChar(0x2026)));
        QVERIFY(label->text().startsWith("C:\\Program"));
        QVERIFY(label->text().endsWith("Tarvolo.exe"));
        QCOMPARE(label->toolTip(), long_path);
        // Only the label's text is shortened. The path the window works with stays whole, or the
        // later import would look for a file with an ellipsis in its name.
        QCOMPARE(window.filename(), std::filesystem::path(long_path.toStdString()));

        // A path that fits is shown whole.
        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        QCOMPARE(window.my_label()->text(), QString("C:\\games\\Tarvolo.exe"));
        QCOMPARE(window.my_label()->toolTip(), QString("C:\\games\\Tarvolo.exe"));
    }

    // A larger desktop font scales the window in proportion to the design's
    // 9 points (wider where a text needs it, by the one rule); every text
    // stays whole, nothing overlaps, nothing leaves.
    void every_widget_whole_at_the_desktops_font_data() {
        QTest::addColumn<qreal>("points");
        QTest::addColumn<QSize>("size");
        // The sizes are 400 x 200 times points / 9, rounded: 10 points give 444.4 x 222.2, so 444
        // x 222, and 16 points give 711.1 x 355.6, so 711 x 356. The height must match exactly,
        // while the width is a lower bound.
        QTest::newRow("default") << 9.0 << QSize(400, 200);
        QTest::newRow("10 points") << 10.0 << QSize(444, 222);
        QTest::newRow("16 points") << 16.0 << QSize(711, 356);
    }

    void every_widget_whole_at_the_desktops_font() {
        QFETCH(qreal, points);
        QFETCH(QSize, size);
        // The application font is shared by the whole run. It is put back before the first check,
        // because a failing QCOMPARE or QVERIFY leaves the function at once and the later tests
        // would then run with the larger font.
        const QFont before = QApplication::font();
        QFont larger = before;
        larger.setPointSizeF(points);
        QApplication::setFont(larger);
        recording_dialogs dialogs;
        dialogs.answers = {"/home/ana/Juegos/Tarvolo.exe"};
        main_window window(dialogs);
        window.show();
        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        QApplication::setFont(before);

        // A font below 9 points does not shrink the window: the scale is never less than 1.
        const qreal scale = std::max(points, 9.0) / 9.0;
        QCOMPARE(window.height(), size.height());
        QCOMPARE(window.width(), width_by_the_rule(window, scale));
        QVERIFY(window.width() >= size.width());
        // Each corner is scaled and rounded on its own. At 16 points the export button's (250,
        // 160) becomes (444.4, 284.4), so (444, 284), and the check box's (60, 135) becomes (107,
        // 240).
        QCOMPARE(window.my_btn2()->pos(), QPoint(qRound(10 * scale), qRound(160 * scale)));
        QCOMPARE(window.my_btn1()->pos(), QPoint(qRound(250 * scale), qRound(160 * scale)));
        QCOMPARE(window.checkbox_backup()->pos(), QPoint(qRound(60 * scale), qRound(135 * scale)));
        QCOMPARE(window.my_label()->pos(), QPoint(qRound(60 * scale), qRound(115 * scale)));
        QCOMPARE(window.restore_btn()->pos(), QPoint(qRound(10 * scale), qRound(10 * scale)));
        // Each widget is compared with those placed before it, so every pair is checked once and
        // no widget is compared with itself.
        QList<QRect> placed;
        for (QWidget* widget :
             QList<QWidget*>{window.my_btn(), window.my_label(), window.checkbox_backup(),
                             window.my_btn2(), window.my_btn1(), window.restore_btn()}) {
            const QRect area = widget->geometry();
            QVERIFY2(window.rect().contains(area), qPrintable(widget->objectName()));
            for (const QRect& other : placed) {
                QVERIFY(!area.intersects(other));
            }
            placed << area;
        }
        for (QPushButton* button :
             {window.my_btn(), window.my_btn1(), window.my_btn2(), window.restore_btn()}) {
            // Its frame a little inside the window, its text with room to the
            // frame on each side (the text is centred).
            QVERIFY2(button->geometry().right() <= window.width() - 1 - 2,
                     qPrintable(button->text()));
            // The text is centred, so half of what the button's width leaves over is the room on
            // each side. The division rounds down: a remainder of 8 or 9 pixels passes, 7 does
            // not.
            const int text = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2((button->width() - text) / 2 >= 4, qPrintable(QString("%1: %2 of %3 pixels")
                                                                       .arg(button->text())
                                                                       .arg(text)
                                                                       .arg(button->width())));
            // initFrom takes over the widget's rectangle, font metrics and state but not its text,
            // which has to be set by hand. The style can then say how much of the button is left
            // for the text once its frame is taken off.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect room =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= room.width(),
                     qPrintable(button->text()));
        }
        QCheckBox* box = window.checkbox_backup();
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // The contents of a check box are what remains beside its indicator, so the whole widget's
        // width would be too generous a measure for the text.
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) <= room.width());
    }

    // The select button has the focus at start, drawn; Return presses the focused
    // button, and the focus comes back to it after the chooser or the box.
    void keyboard_presses_the_focused_button() {
        scratch_dir dir;
        recording_dialogs dialogs;
        // No such file exists in the folder. Choosing still works, as the window takes the path
        // without opening it; the file is first needed when a map button is pressed.
        dialogs.answers = {"gone.exe"};
        main_window window(dialogs);
        window.show();
        // Qt gives keyboard focus only within the active window, so focusWidget() has nothing to
        // report until the activation has arrived.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), window.my_btn());
        // and shows it, before any key is pressed.
        const QImage focused = window.my_btn()->grab().toImage();
        // The same button is drawn with and without focus and the two pictures have to differ. The
        // focus is set again afterwards because the key press that follows depends on it.
        window.my_btn()->clearFocus();
        QVERIFY(focused != window.my_btn()->grab().toImage());
        window.my_btn()->setFocus();
        QTest::keyClick(window.my_btn(), Qt::Key_Return);
        QCOMPARE(window.filename(), std::filesystem::path("gone.exe"));
        QCOMPARE(QApplication::focusWidget(), window.my_btn());
        window.my_btn1()->setFocus();
        // The keypad's Enter and the space bar have to press the button as well, one box for each
        // key.
        QTest::keyClick(window.my_btn1(), Qt::Key_Enter);
        QTest::keyClick(window.my_btn1(), Qt::Key_Space);
        QCOMPARE(dialogs.boxes.size(), size_t(2));
        QCOMPARE(QApplication::focusWidget(), window.my_btn1());
        // Escape would close a plain QDialog; this window has to stay open.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
    }

    // What each outcome tells, read back from the real boxes of the window.
    void outcomes_told_in_real_boxes_data() {
        // Each row is one whole run: which map button, what the choosers answer, whether the
        // backup is ticked, what edit.csv holds, how a question is answered, then the boxes
        // expected and whether Tarvolo.bak is there at the end. The scratch folder does not exist
        // yet when the rows are made, so the expected texts carry markers in angle brackets where
        // its paths belong.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("map");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("backup_written");
        const QString edit = "Team ID,BIN ID,AFS FILE\r\n3,77,0_text.afs\r\n";
        const std::string out_of_range = texts::rows::out_of_range("Team ID", "70000", 220);
        // Where the copies went, as the test finds them once they are made.
        const std::string backed_up = "<backed-up>";
        const std::string first_write = "<first-write>";
        QTest::newRow("export") << "export" << QStringList{"Tarvolo.exe"} << false << "" << true
                                << QStringList{q("info: " + std::string(texts::map_created) +
                                                 "\n<here>Tarvolo chants map.csv")}
                                << false;
        QTest::newRow("export_of_a_missing_executable")
            << "export" << QStringList{"gone.exe"} << false << "" << true
            << QStringList{q(
                   "error: " + std::string(texts::map_creation_failed) + '\n' +
                   failure(texts::steps::open, "<here>gone.exe", texts::causes::not_found))}
            << false;
        QTest::newRow("import") << "import" << QStringList{"Tarvolo.exe", "edit.csv"} << false
                                << edit << true
                                << QStringList{q(imported_box({{3, {77, 1}}}) + first_write)}
                                << false;
        QTest::newRow("import_with_backup")
            << "import" << QStringList{"Tarvolo.exe", "edit.csv"} << true << edit << true
            << QStringList{q(imported_box({{3, {77, 1}}}) + backed_up)} << true;
        // Semicolons as separators and an empty line at the end make no difference: the expected
        // box is the one of the plain import.
        QTest::newRow("import_from_a_semicolon_map")
            << "import" << QStringList{"Tarvolo.exe", "edit.csv"} << false
            << "Team ID;BIN ID;AFS FILE\r\n3;77;0_text.afs\r\n\r\n"
            << true << QStringList{q(imported_box({{3, {77, 1}}}) + first_write)} << false;
        QTest::newRow("stopped_import")
            << "import" << QStringList{"Tarvolo.exe", "edit.csv"} << true
            << edit + "70000,1,\r\n4,1,\r\n"
            << true
            << QStringList{stop_question(3, out_of_range, 1, 1),
                           q("error: " + stopped_box(3, out_of_range, 1, 1) + backed_up)}
            << true;
        // The map of the row before, answered with No: no second box, and no backup either
        // although it was ticked, so nothing is copied before the answer is in.
        QTest::newRow("surprising_map_declined")
            << "import" << QStringList{"Tarvolo.exe", "edit.csv"} << true
            << edit + "70000,1,\r\n4,1,\r\n"
            << false << QStringList{stop_question(3, out_of_range, 1, 1)} << false;
        // The empty second answer cancels the map chooser, which ends the import without any box.
        QTest::newRow("cancelled_map_chooser") << "import" << QStringList{"Tarvolo.exe", ""} << true
                                               << edit << true << QStringList{} << false;
    }

    void outcomes_told_in_real_boxes() {
        QFETCH(QString, button);
        QFETCH(QStringList, answers);
        QFETCH(bool, backup);
        QFETCH(QString, map);
        QFETCH(bool, yes);
        QFETCH(QStringList, boxes);
        QFETCH(bool, backup_written);
        scratch_dir dir;
        make_executable("Tarvolo.exe");
        write_file("edit.csv", map.toStdString());
        real_boxes dialogs;
        for (const QString& answer : answers) {
            dialogs.answers.push_back(answer.toStdString());
        }
        main_window window(dialogs);
        // The window needs the dialogs to be built and the dialogs need the window as their
        // parent, so the parent can be set only after both exist.
        dialogs.set_parent(&window);
        window.show();
        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        if (backup) {
            QTest::mouseClick(window.checkbox_backup(), Qt::LeftButton);
        }

        // Made after the choosing and ticking, which open no real box, and before the click that
        // may open one.
        box_reader reader(yes);
        QTest::mouseClick(button == "export" ? window.my_btn1() : window.my_btn2(), Qt::LeftButton);

        // By now the folder exists and the copies have been made, so the markers can be filled in.
        // This has to follow the click, since copies_lines names the copies as they are found on
        // disk.
        boxes.replaceInStrings("<here>", QString::fromStdString(system::utf8(dir.path() / "")));
        boxes.replaceInStrings("<backed-up>", q(copies_lines("Tarvolo.exe", true, true)));
        boxes.replaceInStrings("<first-write>", q(copies_lines("Tarvolo.exe", false, true)));
        QCOMPARE(reader.boxes, boxes);
        for (const QString& title : reader.titles) {
            QCOMPARE(title, QString(texts::app_name));
        }
        // Checked against a column of its own, as a run can tell of copies without having written
        // Tarvolo.bak.
        QCOMPARE(std::filesystem::exists("Tarvolo.bak"), backup_written);
    }

    // An export over a map that holds edits asks first, in the real box: No
    // keeps every byte of the map, Yes replaces it.
    // A game beside an edited map (line 3 differs from the game), chosen in
    // the shown window: the map's text.
    static std::string select_beside_an_edited_map(main_window& window, real_boxes& dialogs) {
        // A shared step and not a test: Qt Test runs only slots that take no arguments and return
        // nothing. The map's row for team 0 is the one the game itself would give, so the row for
        // team 3 is the only difference. The dialogs passed in have to be those the window was
        // built with.
        make_executable("Tarvolo.exe");
        const std::string edited = "Team ID,BIN ID,AFS FILE\r\n0,1000,0_sound.afs\r\n3,77,\r\n";
        write_file("Tarvolo chants map.csv", edited);
        dialogs.answers = {"Tarvolo.exe"};
        dialogs.set_parent(&window);
        window.show();
        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        return edited;
    }

    void export_over_an_edited_map_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }

    void export_over_an_edited_map() {
        QFETCH(bool, yes);
        scratch_dir dir;
        real_boxes dialogs;
        main_window window(dialogs);
        const std::string edited = select_beside_an_edited_map(window, dialogs);
        box_reader reader(yes);
        QTest::mouseClick(window.my_btn1(), Qt::LeftButton);
        line_list lines;
        lines.add(3);
        const QString question =
            q("question: " +
              replace_question({full("Tarvolo chants map.csv"), lines}, "Tarvolo.exe"));
        if (yes) {
            QCOMPARE(reader.boxes,
                     (QStringList{question, q("info: " + std::string(texts::map_created) + '\n' +
                                              full("Tarvolo chants map.csv"))}));
            QVERIFY(read_file("Tarvolo chants map.csv") != edited);
        } else {
            QCOMPARE(reader.boxes, QStringList{question});
            QCOMPARE(q(read_file("Tarvolo chants map.csv")), q(edited));
        }
    }

    // No keeps the edited map; the real save chooser then proposes the map's
    // name with a number, in the working folder, and the name chosen gets
    // the new map.
    void no_then_the_new_map_under_another_name() {
        scratch_dir dir;
        real_boxes dialogs;
        // The name of the new map is asked in Qt's own chooser this time, while the executable
        // still comes from `answers`.
        dialogs.real_save_chooser = true;
        main_window window(dialogs);
        const std::string edited = select_beside_an_edited_map(window, dialogs);
        box_reader reader(false);
        QString proposed;
        QString title;
        QString folder;
        QTimer chooser;
        // Works beside box_reader: each of the two timers casts the active modal widget to its own
        // class and leaves the other's alone. A filled `proposed` marks the chooser as dealt with,
        // so the name is typed once.
        connect(&chooser, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || !proposed.isEmpty()) {
                return;
            }
            // The object name that Qt's own file dialog gives its name field; it can be found
            // because the dialog is made of Qt widgets and is not the desktop's.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            title = dialog->windowTitle();
            proposed = name->text();
            folder = dialog->directory().absolutePath();
            name->setText("Mi mapa.csv");
            // Queued, so the dialog closes from its own event loop after this handler has
            // returned, and not in the middle of it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        chooser.start(5);
        QTest::mouseClick(window.my_btn1(), Qt::LeftButton);
        // The name is taken by the edited map, so the proposal is the same name with a 2 before
        // its ending.
        QCOMPARE(proposed, QString("Tarvolo chants map 2.csv"));
        QCOMPARE(title, QString(texts::other_map_chooser_title));
        QCOMPARE(folder, to_qstring(dir.path()));
        // The question answered with No, then the message about the new file.
        QCOMPARE(reader.boxes.size(), 2);
        QCOMPARE(reader.boxes[1],
                 q("info: " + std::string(texts::map_created) + '\n' + full("Mi mapa.csv")));
        QCOMPARE(q(read_file("Tarvolo chants map.csv")), q(edited));
        QVERIFY(read_file("Mi mapa.csv").rfind("Team ID,BIN ID,AFS FILE\r\n0,1000,", 0) == 0);
    }

    // A box about a file written has "Abrir carpeta" beside "Aceptar": it
    // gives the desktop the file's folder, and closes the box.
    void open_folder_gives_the_desktop_the_files_folder() {
        url_recorder recorder;
        // Catches every file URL that would otherwise open the desktop's file manager. The handler
        // is global and `recorder` is local, so it is taken off again below as soon as the box has
        // closed.
        QDesktopServices::setUrlHandler("file", &recorder, "open");
        QWidget parent;
        qt_dialogs dialogs;
        dialogs.set_parent(&parent);
        QStringList buttons;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !buttons.isEmpty()) {
                return;
            }
            // With OK as the default, Return just closes the box and opens no folder.
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
            // buttons() returns a list of its own, so the loop goes on collecting the texts after
            // a click has closed the box. The & that marks a shortcut letter is removed before
            // comparing.
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text().remove('&');
                if (button->text() == QString(texts::open_folder)) {
                    button->click();
                }
            }
        });
        timer.start(5);
        dialogs.show_file_information("Mapa generado\n/home/ana/Mapas/Tarvolo chants map.csv",
                                      "/home/ana/Mapas/Tarvolo chants map.csv");
        QDesktopServices::unsetUrlHandler("file");
        // The order of the buttons in a box depends on the desktop's style, so the words are
        // compared sorted.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Abrir carpeta", "Aceptar"}));
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl::fromLocalFile("/home/ana/Mapas")});
    }

    // A map saved again while its question is up: Yes imports what was
    // asked about, not what the file holds by then.
    void map_saved_while_asked_is_not_read_again() {
        scratch_dir dir;
        make_executable("Tarvolo.exe");
        // The X in the last column is what makes the import ask. Answered with Yes, the row is
        // imported as {77, 0}.
        write_file("edit.csv", "Team ID,BIN ID,AFS FILE\r\n3,77,X\r\n");
        real_boxes dialogs;
        dialogs.answers = {"Tarvolo.exe", "edit.csv"};
        main_window window(dialogs);
        dialogs.set_parent(&window);
        window.show();
        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        box_reader reader(true);
        // Runs after the question's text was recorded and before Yes is clicked. The new content
        // gives team 3 another BIN ID and adds team 4, so a second reading would show in both
        // entries checked at the end.
        reader.while_asked = [] {
            write_file("edit.csv",
                       "Team ID,BIN ID,AFS FILE\r\n3,9,x_text.afs\r\n4,9,x_text.afs\r\n");
        };
        QTest::mouseClick(window.my_btn2(), Qt::LeftButton);
        QCOMPARE(reader.boxes.size(), 2);
        QCOMPARE(reader.boxes[1],
                 q(imported_box({{3, {77, 0}}}) + copies_lines("Tarvolo.exe", false, true)));
        const chant_table table = table_of("Tarvolo.exe");
        QVERIFY(table[3] == (chant_entry{77, 0}));
        QVERIFY(table[4] == sample_entry(4));
    }

    // The keys that answer a real question box: Return and Escape say No,
    // S (the Spanish yes) says Yes; `answer` names the column of what each
    // gives.
    static void add_answer_keys(const char* answer) {
        // Called from _data slots, where the columns of the current test are being built. `answer`
        // has to match the variable name in that test's QFETCH, so it is "restored" for one and
        // "answer" for the other.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>(answer);
        QTest::newRow("return") << int(Qt::Key_Return) << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("s, the Spanish yes") << int(Qt::Key_S) << true;
    }

    // The way back in the real window: its control at the top left offers
    // the game's states in a real menu, then asks in a real box, No the
    // default and Escape's answer; only Yes puts the chosen copy back.
    void restore_from_the_window_data() { add_answer_keys("restored"); }

    void restore_from_the_window() {
        QFETCH(int, key);
        QFETCH(bool, restored);
        scratch_dir dir;
        make_executable("Tarvolo.exe");
        const std::string untouched = read_file("Tarvolo.exe");
        write_file("edit.csv", "Team ID,BIN ID,AFS FILE\r\n3,77,0_text.afs\r\n");
        // The two imports run without the window, to give the game a past: the first changes team
        // 3, the second team 4 on top of it. Both write a backup, so the last backup holds the
        // game with team 3 changed already.
        QCOMPARE(import_map_file("Tarvolo.exe", true, "edit.csv", import_anyway).how,
                 import_result::ended::imported);
        write_file("edit.csv", "Team ID,BIN ID,AFS FILE\r\n4,78,0_text.afs\r\n");
        QCOMPARE(import_map_file("Tarvolo.exe", true, "edit.csv", import_anyway).how,
                 import_result::ended::imported);
        const std::string changed = read_file("Tarvolo.exe");
        // Before the second import, the untouched game, the last backup.
        const std::vector<offered_state> states =
            states_of("Tarvolo.exe", copy_places::for_this_run());
        QCOMPARE(states.size(), size_t(3));
        real_boxes dialogs;
        dialogs.answers = {"Tarvolo.exe"};
        main_window window(dialogs);
        dialogs.set_parent(&window);
        window.show();
        QTest::mouseClick(window.my_btn(), Qt::LeftButton);
        QCOMPARE(window.restore_btn()->text(), QString(texts::restore_button));
        QStringList offered;
        QString asked;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            // A menu is a popup and not a modal widget, so it is looked up separately. Once
            // `offered` is filled the ticks go on to the boxes.
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                menu && menu->isVisible() && offered.isEmpty()) {
                for (const QAction* action : menu->actions()) {
                    offered << action->text();
                }
                // The menu opens with its first entry current, so one step down reaches the
                // second, states[1].
                QTest::keyClick(menu, Qt::Key_Down);  // the untouched game
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A filled `asked` keeps the key from being sent twice. The information box handled
            // below it appears only when the answer was Yes.
            if (box && box->isVisible() && box->icon() == QMessageBox::Warning && asked.isEmpty()) {
                asked = box->text();
                QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
                QTest::keyClick(box, Qt::Key(key));
            } else if (box && box->isVisible() && box->icon() == QMessageBox::Information) {
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer.start(5);
        QTest::mouseClick(window.restore_btn(), Qt::LeftButton);
        QCOMPARE(offered,
                 (QStringList{q(state_description(states[0])), q(state_description(states[1])),
                              q(state_description(states[2]))}));
        QCOMPARE(asked, q(restore_question(window.filename(), states[1])));
        // Compares whole files: after Yes the bytes from before both imports, after No those from
        // after the second.
        QVERIFY(read_file("Tarvolo.exe") == (restored ? untouched : changed));
    }

    // The real question: a warning, Yes and No, No the default and the
    // answer to Escape; only Yes says yes.
    void question_box_defaults_to_no_data() { add_answer_keys("answer"); }

    void question_box_defaults_to_no() {
        QFETCH(int, key);
        QFETCH(bool, answer);
        QWidget parent;
        qt_dialogs dialogs;
        dialogs.set_parent(&parent);
        bool checked = false;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || checked) {
                return;
            }
            // Set before the checks, so the question is examined and answered once even if a
            // further tick finds it still up.
            checked = true;
            QCOMPARE(box->windowTitle(), QString(texts::app_name));
            QCOMPARE(box->text(), QString("\u00bfSeguro?"));
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            QCOMPARE(box->escapeButton(), box->button(QMessageBox::No));
            QCOMPARE(box->button(QMessageBox::Yes)->text().remove('&'), QString("S\u00ed"));
            QCOMPARE(box->button(QMessageBox::No)->text().remove('&'), QString("No"));
            QTest::keyClick(box, Qt::Key(key));
        });
        timer.start(5);
        QCOMPARE(dialogs.ask("\u00bfSeguro?"), answer);
        // Two of the three rows expect false, which ask() could also return without showing
        // anything; this makes sure there was a box.
        QVERIFY(checked);
    }

    // The real chooser's side bar, in a home of the test's making: the
    // folders where games live on Linux that exist there, each once, in
    // this order; one listed by a setting but absent is left out.
    void chooser_side_bar_lists_game_folders_data() {
        QTest::addColumn<QStringList>("made");      // folders, under home
        // The path and the text of one settings file in one string, parted at the first bar. HOME
        // in the text is replaced by the test's folder, which is not known when the rows are made.
        QTest::addColumn<QString>("settings");      // "file|text", under home
        QTest::addColumn<QString>("wine_prefix");   // $WINEPREFIX, under home
        QTest::addColumn<QStringList>("expected");  // under home ("" for home)
        QTest::newRow("home alone") << QStringList{} << ""
                                    << "" << QStringList{""};
        QTest::newRow("wine") << QStringList{".wine/drive_c"} << ""
                              << "" << QStringList{"", ".wine/drive_c"};
        // A prefix named in the environment takes the place of the usual .wine, which is not
        // listed even though it exists.
        QTest::newRow("wine prefix named")
            << QStringList{".wine/drive_c", "prefixes/tarvolo/drive_c"} << ""
            << "prefixes/tarvolo" << QStringList{"", "prefixes/tarvolo/drive_c"};
        QTest::newRow("steam and its library")
            << QStringList{".local/share/Steam/steamapps/common",
                           "discos/SteamLibrary/steamapps/common"}
            << ".local/share/Steam/steamapps/"
               "libraryfolders.vdf|\"libraryfolders\"\n{\n\t\"1\"\n\t{\n"
               "\t\t\"path\"\t\t\"HOME/discos/SteamLibrary\"\n\t}\n}\n"
            << ""
            << QStringList{"", ".local/share/Steam/steamapps/common",
                           "discos/SteamLibrary/steamapps/common"};
        QTest::newRow("steam library gone")
            << QStringList{".wine/drive_c", ".local/share/Steam/steamapps/common"}
            << ".local/share/Steam/steamapps/libraryfolders.vdf|\"path\" \"HOME/desenchufado\"\n"
            << "" << QStringList{"", ".wine/drive_c", ".local/share/Steam/steamapps/common"};
        // The folder named in the settings replaces the default one, so Games is left out although
        // it is there.
        QTest::newRow("lutris where it says")
            << QStringList{"Games", "Juegos"}
            << ".config/lutris/system.yml|system:\n  game_path: HOME/Juegos\n"
            << "" << QStringList{"", "Juegos"};
        QTest::newRow("lutris by default") << QStringList{"Games"} << ""
                                           << "" << QStringList{"", "Games"};
    }

    void chooser_side_bar_lists_game_folders() {
        QFETCH(QStringList, made);
        QFETCH(QString, settings);
        QFETCH(QString, wine_prefix);
        QFETCH(QStringList, expected);
        scratch_dir home;  // HOME, for the test's run
        const QString at = to_qstring(home.path());
        for (const QString& folder : made) {
            QVERIFY(QDir(at).mkpath(folder));
        }
        if (!settings.isEmpty()) {
            const QString file = at + '/' + settings.section('|', 0, 0);
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            // section('|', 1) takes all that follows the first bar, so a bar in the settings' own
            // text would be kept.
            write_file(to_path(file), settings.section('|', 1).replace("HOME", at).toStdString());
        }
        // Put back once the chooser has closed and before the result is compared, so a failed
        // comparison does not carry the change into later tests. A null value means the variable
        // was not set at all, which is not the same as set but empty.
        const QByteArray previous_prefix = qgetenv("WINEPREFIX");
        if (wine_prefix.isEmpty()) {
            qunsetenv("WINEPREFIX");
        } else {
            qputenv("WINEPREFIX", (at + '/' + wine_prefix).toUtf8());
        }
        // If set, these would send the search for Steam and Lutris data to folders outside the
        // test's home.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            qunsetenv(name);
        }
        QWidget parent;
        qt_dialogs dialogs;
        dialogs.set_parent(&parent);
        QList<QUrl> side_bar;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) {
                side_bar = dialog->sidebarUrls();
                // Only the side bar matters, so the chooser is cancelled and its answer dropped.
                dialog->reject();
            }
        });
        timer.start(5);
        dialogs.choose_file(app::executable_chooser());
        if (previous_prefix.isNull()) {
            qunsetenv("WINEPREFIX");
        } else {
            qputenv("WINEPREFIX", previous_prefix);
        }
        QStringList listed;
        for (const QUrl& place : side_bar) {
            // The home folder is "." relative to itself and becomes the empty text that the rows
            // use for it. The pattern matches a lone dot only, so .wine/drive_c keeps its own.
            listed << QDir(at)
                          .relativeFilePath(place.toLocalFile())
                          .replace(QRegularExpression("^\\.$"), "");
        }
        QCOMPARE(listed, expected);
    }

    // The real chooser, in a folder of files of every case: the filters it
    // shows, the files each lists, its buttons' words in Spanish; the file
    // picked last is its answer.
    void chooser_shows_and_finds_data() {
        QTest::addColumn<bool>("map");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("listed");
        // In the order that sort() gives, by character code with capitals first: "Tarvolo.Exe"
        // comes before "Tarvolo.exe" and "mapa.csv" after both. The last name of a list is also
        // the one the test picks.
        const QStringList everything{"MAPA.CSV",        "TARVOLO.EXE", "Tarvolo.Exe", "Tarvolo.exe",
                                     "Tarvolo.exe.bak", "mapa.csv",    "mapa.txt"};
        QTest::newRow("executable")
            << false << 0 << QStringList{"TARVOLO.EXE", "Tarvolo.Exe", "Tarvolo.exe"};
        QTest::newRow("executable, any file") << false << 1 << everything;
        QTest::newRow("map") << true << 0 << QStringList{"MAPA.CSV", "mapa.csv"};
        QTest::newRow("map saved as text") << true << 1 << everything;
    }

    void chooser_shows_and_finds() {
        QFETCH(bool, map);
        QFETCH(int, filter);
        QFETCH(QStringList, listed);
        scratch_dir folder;
        // Names that differ only in case have to be separate files, so this needs a file system
        // that tells case apart.
        for (const char* name : {"MAPA.CSV", "TARVOLO.EXE", "Tarvolo.Exe", "Tarvolo.exe",
                                 "Tarvolo.exe.bak", "mapa.csv", "mapa.txt"}) {
            write_file(folder.path() / name, "x");
        }
        const app::open_file_request request =
            map ? app::chants_map_chooser() : app::executable_chooser();
        const app::file_filter wanted =
            map ? app::file_filter{texts::map_filter, texts::map_pattern}
                : app::file_filter{texts::executable_filter, texts::executable_pattern};
        QWidget parent;
        qt_dialogs dialogs;
        dialogs.set_parent(&parent);
        QStringList filters;
        QStringList seen;
        QStringList buttons;
        QElapsedTimer waited;
        waited.start();
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                return;
            }
            // Done on the first tick only: choosing the filter again at each tick would start the
            // listing over. The filter's index comes from the row, 0 for the request's own kind of
            // file and 1 for all files.
            if (filters.isEmpty()) {
                filters = dialog->nameFilters();
                dialog->selectNameFilter(filters.value(filter));
                for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
                    buttons << button->text().remove('&');
                }
            }
            // Qt reads a folder in the background, so the list may be empty or half filled at
            // first. It is read afresh at every tick until it equals the expected one. The view's
            // object name is Qt's own.
            auto* list = dialog->findChild<QListView*>("listView");
            seen.clear();
            QModelIndex last;
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex item = list->model()->index(row, 0, list->rootIndex());
                seen << item.data().toString();
                // Compared before `seen` is sorted, while its last entry is still the name just
                // added; `last` ends as the row of the file to pick.
                last = seen.constLast() == listed.constLast() ? item : last;
            }
            seen.sort();
            // Ends the wait after 20 seconds, as the chooser would otherwise stay open and block
            // the run.
            if (waited.elapsed() > 20000) {
                dialog->reject();  // what it lists stays wrong: the test fails
            } else if (seen == listed) {
                list->setCurrentIndex(last);
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
            }
        });
        timer.start(5);
        const std::filesystem::path chosen = dialogs.choose_file(request);
        QCOMPARE(filters, QStringList({q(wanted.label + " (" + wanted.pattern + ")"),
                                       q(std::string(texts::all_files_filter) + " (*)")}));
        QCOMPARE(seen, listed);
        QCOMPARE(chosen.filename(), std::filesystem::path(listed.constLast().toStdString()));
        // The chooser may write the folder's path in another way, so the two paths are compared by
        // the file they lead to.
        QVERIFY(std::filesystem::equivalent(chosen, folder.path() / chosen.filename()));
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Abrir", "Cancelar"}));
    }

    // The real box, closed by a timer once it is up.
    void message_box_has_the_title_text_and_icon() {
        QWidget parent;
        qt_dialogs dialogs;
        dialogs.set_parent(&parent);
        QString title;
        QString text;
        QString ok;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Fires as soon as an event loop runs, which is the one of the box that show_error opens
        // below. It looks just once, and the values it notes are checked after the box has closed.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                ok = box->button(QMessageBox::Ok)->text().remove('&');
                box->button(QMessageBox::Ok)->click();
            }
        });
        // Cuts off everything up to the first space, the kind of box, since show_error takes the
        // bare message.
        const std::string write_error = write_error_box.substr(write_error_box.find(' ') + 1);
        dialogs.show_error(write_error);
        QCOMPARE(title, QString(texts::app_name));
        QCOMPARE(text, q(write_error));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(ok, QString("Aceptar"));
    }
};

// Makes the main function, with a QApplication since QtWidgets is in use. The moc output is
// included after it because the classes with Q_OBJECT are defined in a source file and not in a
// header.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
