// The Chinese edition whole: every window the program builds (the main window with its status
// frame, every tool window of the registry, the splash window) walked control by control for a
// text left in English; every text the program looks up found in the Chinese set or being one
// of the menu texts that stay English; every Chinese text standing for an English text the
// program has, with the same placeholders.
//
// With KELMOR_SHOTS_DIR set, every window walked is also saved there as a picture
// (window name.png), for a look at the glyphs and the layouts.
#include "chinese_texts.h"
#include "main_form_fixture.h"
#include "session.h"
#include "start_form.h"
#include "text_set.h"
#include "tool_window_host_stub.h"
#include "tool_window_registry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kelmor {
extern const TextTable kChineseTextTables[];
extern const std::size_t kChineseTextTableCount;
} // namespace kelmor

namespace kelmor::test {
namespace {

constexpr std::uint8_t kServoCard = 1;
constexpr std::uint8_t kPulseCard = 2;

bool holdsHan(const QString& text) {
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Han) {
            return true;
        }
    }
    return false;
}

bool holdsLatinLetter(const QString& text) {
    for (const QChar c : text) {
        if (c.isLetter() && c.script() == QChar::Script_Latin) {
            return true;
        }
    }
    return false;
}

// Texts that read the same in both editions by design: the coordinates' letters, which the
// Chinese texts keep too ("X轴"); the mark of a status lamp; the status bar's keyboard-lock
// panel. A text is compared with the mnemonic marks and the colons taken off.
const std::set<QString>& textsTheSameInBothEditions() {
    static const std::set<QString> texts = {"X", "Y", "Z", "A", "x", "NUM"};
    return texts;
}

// The card types' names and the about window's web and mail addresses read the same in both
// editions too.
bool readsTheSameInBothEditions(const QString& bare) {
    static const QRegularExpression cardType("^QX820-R[A-D]$");
    return textsTheSameInBothEditions().count(bare) != 0 || cardType.match(bare).hasMatch() ||
           bare.contains("://") || bare.contains('@');
}

// The windows whose texts are Chinese in both editions: they are written in the window's own
// code, English abbreviations and all, and the two editions show them alike.
bool chineseInBothEditions(ToolWindow window) {
    return window == ToolWindow::StageControl || window == ToolWindow::IniGenerate ||
           window == ToolWindow::PID || window == ToolWindow::PIDWarning;
}

// The text as it is drawn: without its mnemonic marks.
QString drawnText(QString text) {
    static const QRegularExpression mnemonic("&(?=[^&])");
    return text.remove(mnemonic);
}

// The text without mnemonic marks, surrounding blanks and trailing colons.
QString bareText(QString text) {
    text = drawnText(text).trimmed();
    while (text.endsWith(':') || text.endsWith(QChar(0xFF1A))) {
        text.chop(1);
    }
    return text.trimmed();
}

struct ShownText {
    std::string where; // window / control / what
    QString text;
};

std::string placeOf(const QWidget* window, const QObject* control, const char* what) {
    const QString control_name = control->objectName().isEmpty()
                                     ? QString::fromUtf8(control->metaObject()->className())
                                     : control->objectName();
    return (window->objectName() + " / " + control_name + " / " + what).toStdString();
}

// Every text a window shows or can show: its caption, and of every control of it (hidden ones
// too: another card type shows them) the caption, title, list items, page names, hints and
// the texts of its actions. Controls of another window (a child window) are left to that
// window's own walk.
enum class Menus { Included, Excluded, Only };
std::vector<ShownText> shownTexts(QWidget* window, Menus menus) {
    std::vector<ShownText> texts;
    auto add = [&](const QObject* control, const char* what, const QString& text) {
        if (!text.trimmed().isEmpty()) {
            texts.push_back({placeOf(window, control, what), text});
        }
    };
    if (menus != Menus::Only) {
        add(window, "caption", window->windowTitle());
    }
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        // A menu is a window of its own, shown from the window that owns it.
        if (control->window() != window && qobject_cast<QMenu*>(control) == nullptr) {
            continue;
        }
        const bool menuPart = qobject_cast<QMenuBar*>(control) != nullptr ||
                              qobject_cast<QMenu*>(control) != nullptr ||
                              qobject_cast<QToolBar*>(control) != nullptr ||
                              qobject_cast<QToolBar*>(control->parentWidget()) != nullptr;
        if ((menuPart && menus == Menus::Excluded) || (!menuPart && menus == Menus::Only)) {
            continue;
        }
        add(control, "hint", control->toolTip());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            const QString text = label->text();
            add(control, "text",
                Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText()
                                          : text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            auto* toolButton = qobject_cast<QToolButton*>(control);
            if (toolButton == nullptr || toolButton->defaultAction() == nullptr) {
                add(control, "text", button->text());
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            add(control, "title", group->title());
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            for (int item = 0; item < combo->count(); ++item) {
                add(control, "item", combo->itemText(item));
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(control)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                add(control, "page", tabs->tabText(tab));
                add(control, "page hint", tabs->tabToolTip(tab));
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            add(control, "placeholder", edit->placeholderText());
        } else if (auto* table = qobject_cast<QTableWidget*>(control)) {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (const QTableWidgetItem* header = table->horizontalHeaderItem(column)) {
                    add(control, "column", header->text());
                }
            }
        } else if (auto* menu = qobject_cast<QMenu*>(control)) {
            add(control, "title", menu->title());
        } else if (auto* bar = qobject_cast<QToolBar*>(control)) {
            add(control, "title", bar->windowTitle());
        }
        if (menuPart || !qobject_cast<QMenuBar*>(control)) {
            for (const QAction* action : control->actions()) {
                add(action, "action", action->text());
                add(action, "action hint", action->toolTip());
            }
        }
    }
    return texts;
}

// The texts of the Chinese set's English side (context keys by their English part).
std::set<QString> englishKeys() {
    std::set<QString> keys;
    for (std::size_t table = 0; table < kChineseTextTableCount; ++table) {
        const TextTable& texts = kChineseTextTables[table];
        for (std::size_t i = 0; i < texts.count; ++i) {
            const QString key = QString::fromUtf8(texts.entries[i].english);
            keys.insert(key.section(QChar(kContextSeparator), -1));
        }
    }
    return keys;
}

// The English texts looked up while the observer listens: those without a Chinese text, and
// those with one.
class TextLookups {
public:
    TextLookups() {
        active_ = this;
        setTextLookupObserver(&TextLookups::record);
    }
    ~TextLookups() {
        setTextLookupObserver(nullptr);
        active_ = nullptr;
    }
    TextLookups(const TextLookups&) = delete;
    TextLookups& operator=(const TextLookups&) = delete;

    std::set<std::string> untranslated() const {
        const std::lock_guard<std::mutex> hold(lock_);
        return untranslated_;
    }
    std::set<std::string> translated() const {
        const std::lock_guard<std::mutex> hold(lock_);
        return translated_;
    }
    void clear() {
        const std::lock_guard<std::mutex> hold(lock_);
        untranslated_.clear();
        translated_.clear();
    }

private:
    static void record(const char* english, bool translated) {
        if (active_ != nullptr) {
            const std::lock_guard<std::mutex> hold(active_->lock_);
            (translated ? active_->translated_ : active_->untranslated_).insert(english);
        }
    }

    static inline TextLookups* active_ = nullptr;
    mutable std::mutex lock_;
    std::set<std::string> untranslated_;
    std::set<std::string> translated_;
};

// Saves the window as a picture when KELMOR_SHOTS_DIR names a directory.
void savePicture(QWidget* window, const QString& name) {
    const QString directory = qEnvironmentVariable("KELMOR_SHOTS_DIR");
    if (directory.isEmpty()) {
        return;
    }
    QDir().mkpath(directory);
    window->grab().save(QDir(directory).filePath(name + ".png"));
}

// The caption or text of a control that is wider than the control shows it.
QString clippedText(QWidget* control) {
    if (!control->isVisible() || control->width() <= 0) {
        return {};
    }
    const QFontMetrics metrics(control->font());
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->wordWrap() || !label->pixmap().isNull() || label->text().isEmpty() ||
            Qt::mightBeRichText(label->text())) {
            return {};
        }
        const int room = label->contentsRect().width() - 2 * label->margin();
        return metrics.horizontalAdvance(label->text()) > room ? label->text() : QString();
    }
    if (qobject_cast<QToolButton*>(control) != nullptr) {
        return {};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (button->text().isEmpty()) {
            return {};
        }
        // Check and radio boxes need their indicator beside the text; push buttons a frame.
        const bool box = qobject_cast<QPushButton*>(control) == nullptr;
        const int needed = box ? button->sizeHint().width() - 2
                               : metrics.horizontalAdvance(drawnText(button->text())) + 4;
        return needed > button->width() ? button->text() : QString();
    }
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        return metrics.horizontalAdvance(group->title()) + 8 > group->width() ? group->title()
                                                                              : QString();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // The value a field starts with, inside its frame and text margins.
        constexpr int kFrameAndMargins = 2 * 2 + 2 * 2;
        return metrics.horizontalAdvance(edit->text()) + kFrameAndMargins > edit->width()
                   ? edit->text()
                   : QString();
    }
    return {};
}

// The program's sources (console/ and toolwindows/), each file's text.
std::vector<std::string> programSources() {
    std::vector<std::string> sources;
    const QString root = QStringLiteral(KELMOR_SOURCE_DIR);
    for (const char* folder : {"console", "toolwindows"}) {
        QDirIterator files(root + "/" + folder, {"*.cpp", "*.h"}, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
                continue;
            }
            sources.push_back(file.readAll().toStdString());
        }
    }
    return sources;
}

// A run of adjacent string literals of the source, from its opening quote: the text they
// make, with their escapes read; `end` is set after the last closing quote.
std::string readLiterals(const std::string& source, std::size_t at, std::size_t& end) {
    std::string joined;
    while (at < source.size() && source[at] == '"') {
        for (++at; at < source.size() && source[at] != '"'; ++at) {
            if (source[at] != '\\') {
                joined += source[at];
                continue;
            }
            const char escaped = source[++at];
            if (escaped == 'x') {
                std::size_t digits = 0;
                joined += static_cast<char>(std::stoi(source.substr(at + 1, 2), &digits, 16));
                at += digits;
            } else {
                joined += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
            }
        }
        end = ++at;
        while (at < source.size() && std::isspace(static_cast<unsigned char>(source[at]))) {
            ++at;
        }
    }
    return joined;
}

// Every string literal of the program (adjacent pieces joined).
std::set<std::string> programLiterals() {
    std::set<std::string> literals;
    for (const std::string& source : programSources()) {
        for (std::size_t at = 0; at < source.size(); ++at) {
            const char c = source[at];
            if (c == '/' && at + 1 < source.size() && source[at + 1] == '/') {
                at = source.find('\n', at);
                if (at == std::string::npos) {
                    break;
                }
            } else if (c == '\'') {
                // A character literal, skipped whole ('"', '\'' and the like).
                at += source[at + 1] == '\\' ? 3 : 2;
            } else if (c == '"') {
                std::size_t end = at;
                literals.insert(readLiterals(source, at, end));
                at = end - 1;
            }
        }
    }
    return literals;
}

// The texts the program hands to the text set as they stand in its calls: T("..."),
// editionText("...") and TIn("context", "..."), a context call as context, separator, text.
std::set<std::string> lookedUpLiterals() {
    static const QRegularExpression call("\\b(T|editionText|TIn)\\(\\s*\"");
    std::set<std::string> texts;
    for (const std::string& source : programSources()) {
        const QString text16 = QString::fromStdString(source);
        auto calls = call.globalMatch(text16);
        while (calls.hasNext()) {
            const QRegularExpressionMatch found = calls.next();
            // The match's offsets count UTF-16 units; the source's prefix gives its bytes.
            std::size_t at = text16.left(found.capturedEnd() - 1).toUtf8().size();
            std::size_t end = at;
            std::string text = readLiterals(source, at, end);
            if (found.captured(1) == "TIn") {
                at = source.find('"', end);
                text += kContextSeparator + readLiterals(source, at, end);
            }
            texts.insert(text);
        }
    }
    return texts;
}

class EditionTextsTest : public MainFormTest {
protected:
    // Listens before the main window builds itself and its tool windows.
    EditionTextsTest() { start(); }

    TextLookups lookups;

    // Texts left in English: a text of the Chinese set's English side, or Latin letters with no
    // Chinese character beside them, unless the text reads the same in both editions.
    void expectNoEnglish(const std::vector<ShownText>& texts) {
        static const std::set<QString> keys = englishKeys();
        for (const ShownText& shown : texts) {
            const QString bare = bareText(shown.text);
            const bool latin = holdsLatinLetter(bare);
            const bool tableText = latin && keys.count(shown.text) != 0;
            const bool english = latin && !holdsHan(bare) && !readsTheSameInBothEditions(bare);
            EXPECT_FALSE(tableText || english)
                << shown.where << " shows \"" << shown.text.toStdString() << "\"";
        }
    }

    // Shows a window (without a modal loop), walks it and pictures it.
    void walk(QWidget* window, const QString& pictureName, bool translated = true) {
        window->show();
        QApplication::processEvents();
        if (translated) {
            expectNoEnglish(shownTexts(window, Menus::Included));
        }
        savePicture(window, pictureName);
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (control->window() == window) {
                const QString clipped = clippedText(control);
                EXPECT_TRUE(clipped.isEmpty()) << placeOf(window, control, "text") << " is cut: \""
                                               << clipped.toStdString() << "\"";
            }
        }
        window->hide();
    }

    // Every text of the main window's menus and toolbars and its caption: English in both
    // editions.
    std::set<std::string> menuTexts() const {
        std::set<std::string> texts = {form->windowTitle().toStdString()};
        for (const ShownText& shown : shownTexts(form.get(), Menus::Only)) {
            texts.insert(shown.text.toStdString());
        }
        return texts;
    }
};

TEST_F(EditionTextsTest, EveryWindowShowsItsTextsInChinese) {
    // The main window: its status frame and status bar (its menus and caption stay English).
    const auto mainWindowTexts = [this] {
        std::vector<ShownText> texts = shownTexts(form.get(), Menus::Excluded);
        texts.erase(texts.begin()); // the caption
        return texts;
    };
    savePicture(form.get(), "MainForm");

    for (const std::uint8_t cardType : {kServoCard, kPulseCard}) {
        SCOPED_TRACE(cardType == kServoCard ? "servo card" : "pulse card");
        // Windows arrange themselves again for the current card when they are shown.
        session().currentCardConfig().CardType = cardType;
        form->applyCardTypeLayout(cardType);
        expectNoEnglish(mainWindowTexts());
        for (const ToolWindowRow& row : toolWindowRows()) {
            QWidget* window = form->toolWindow(row.id);
            ASSERT_NE(window, nullptr) << "tool window " << static_cast<int>(row.id);
            SCOPED_TRACE(window->objectName().toStdString());
            walk(window,
                 window->objectName() +
                     (cardType == kServoCard ? QString() : QStringLiteral("-pulse")),
                 !chineseInBothEditions(row.id));
        }
    }
    session().currentCardConfig().CardType = kServoCard;
    form->applyCardTypeLayout(kServoCard);

    TStartForm splash;
    splash.setObjectName("StartForm");
    walk(&splash, "StartForm");

    // Every text looked up while the windows were built has a Chinese text, but the menus'.
    const std::set<std::string> englishByDesign = menuTexts();
    for (const std::string& english : lookups.untranslated()) {
        const std::string shown = english.substr(english.find(kContextSeparator) + 1);
        EXPECT_TRUE(englishByDesign.count(shown) != 0 ||
                    readsTheSameInBothEditions(bareText(QString::fromStdString(shown))))
            << "no Chinese text for \"" << english << "\"";
    }
    // So has every text the program's code looks up as it stands, messages of boxes that no
    // window shows by itself among them.
    for (const std::string& english : lookedUpLiterals()) {
        const std::string shown = english.substr(english.find(kContextSeparator) + 1);
        const bool translated = editionText(english.c_str()) != english.c_str();
        EXPECT_TRUE(translated || englishByDesign.count(shown) != 0)
            << "no Chinese text for \"" << english << "\"";
    }
}

TEST_F(EditionTextsTest, TheWindowsChineseInBothEditionsTakeNoTextFromTheSet) {
    // Built once more, on a main window of their own that does nothing, while the lookups are
    // watched: a text the set translated would read one way in each edition.
    ToolWindowHostStub host;
    for (const ToolWindowRow& row : toolWindowRows()) {
        if (!chineseInBothEditions(row.id)) {
            continue;
        }
        lookups.clear();
        const std::unique_ptr<QWidget> window(
            row.create(ToolWindowContext{row.id, form->session(), host, nullptr})->widget());
        window->show();
        QApplication::processEvents();
        window->hide();
        for (const std::string& english : lookups.translated()) {
            ADD_FAILURE() << window->objectName().toStdString() << " shows \"" << english
                          << "\" as the edition's text";
        }
    }
}

// The placeholders of a text in order: printf's and Qt's numbered ones.
std::vector<std::string> placeholders(const char* text) {
    static const QRegularExpression placeholder(
        "%(%|[0-9]{1,2}|[-+ #0]*[0-9]*(?:\\.[0-9]+)?(?:l|ll|h)?[diouxXeEfgGcsp])");
    std::vector<std::string> found;
    auto matches = placeholder.globalMatch(QString::fromUtf8(text));
    while (matches.hasNext()) {
        const QString match = matches.next().captured(0);
        if (match != "%%") {
            found.push_back(match.toStdString());
        }
    }
    return found;
}

TEST(EditionTextKeysTest, EveryChineseTextStandsForAnEnglishTextWithTheSamePlaceholders) {
    const std::set<std::string> literals = programLiterals();
    ASSERT_GT(literals.size(), 100u);
    for (std::size_t table = 0; table < kChineseTextTableCount; ++table) {
        const TextTable& texts = kChineseTextTables[table];
        for (std::size_t i = 0; i < texts.count; ++i) {
            const std::string key = texts.entries[i].english;
            SCOPED_TRACE(key);
            const std::size_t separator = key.find(kContextSeparator);
            const std::string english =
                separator == std::string::npos ? key : key.substr(separator + 1);
            // The English edition shows this text (a numbered one as its pattern, "Bit %1" for
            // "Bit 0"), or its context names a place it has.
            static const QRegularExpression number("[0-9]+");
            const std::string pattern =
                QString::fromStdString(english).replace(number, "%1").toStdString();
            EXPECT_TRUE(literals.count(english) != 0 || literals.count(pattern) != 0)
                << "the program has no such text";
            if (separator != std::string::npos) {
                EXPECT_TRUE(literals.count(key.substr(0, separator)) != 0)
                    << "the program has no such context";
            }
            // A text Chinese in both editions is written in Chinese in the code, not here.
            EXPECT_FALSE(holdsHan(QString::fromStdString(english)));
            std::vector<std::string> english_marks = placeholders(texts.entries[i].english);
            std::vector<std::string> chinese_marks = placeholders(texts.entries[i].chinese);
            EXPECT_EQ(english_marks, chinese_marks);
        }
    }
}

} // namespace
} // namespace kelmor::test
