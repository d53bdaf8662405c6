/*
 * Puts message boxes and file dialogs behind one replaceable object that callers reach through
 * operatorDialogs(). The Qt implementation translates in both directions: flags or a filter number
 * become Qt settings before a dialog runs, and Qt's result becomes an answer code or a filter
 * number after it. Each dialog blocks its caller until the operator has answered. The Qt
 * implementation is in place from the start and comes back when null is installed.
 */
#include "operator_dialogs.h"

#include "platform/message_hooks.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStringList>

namespace kelmor {
namespace {

using namespace qxplatform;

// The filters' names already show their patterns ("QX Command Files *.cmd"), so the dialogs
// do not repeat them.
constexpr QFileDialog::Options kFileDialogOptions = QFileDialog::HideNameFilterDetails;

// A file dialog of the operator's: the chosen file, or an empty string when cancelled; the
// filter the operator chose is left in selectedFilter.
QString chosenFile(QFileDialog::AcceptMode mode, const QString& title, const QString& startName,
                   const QString& filters, QString& selectedFilter) {
    QFileDialog dialog(QApplication::activeWindow(), title, startName, filters);
    dialog.setOptions(kFileDialogOptions);
    dialog.setAcceptMode(mode);
    // Opening needs a file that exists, while saving must also accept a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (!selectedFilter.isEmpty()) {
        dialog.selectNameFilter(selectedFilter);
    }
    keepOnTop(dialog);
    // Returning here keeps selectedFilter as it came in, so a cancelled dialog leaves the caller's
    // filter choice alone.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

QMessageBox::Icon iconOf(unsigned flags) {
    // The mask drops the other bits of flags, such as those for the buttons, which would otherwise
    // keep the cases from matching.
    switch (flags & kMbIconMask) {
    case kMbIconError: return QMessageBox::Critical;
    case kMbIconQuestion: return QMessageBox::Question;
    case kMbIconWarning: return QMessageBox::Warning;
    case kMbIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

// messageBox uses this list three times: to add the buttons, to find the default one, and to turn
// the clicked one into its answer. Flags that match no case get a lone OK button.
std::vector<ButtonAnswer> buttonsOf(unsigned flags) {
    switch (flags & kMbButtonsMask) {
    case kMbOkCancel: return {{QMessageBox::Ok, kIdOk}, {QMessageBox::Cancel, kIdCancel}};
    case kMbAbortRetryIgnore:
        return {{QMessageBox::Abort, kIdAbort},
                {QMessageBox::Retry, kIdRetry},
                {QMessageBox::Ignore, kIdIgnore}};
    case kMbYesNoCancel:
        return {
            {QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}, {QMessageBox::Cancel, kIdCancel}};
    case kMbYesNo: return {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}};
    case kMbRetryCancel: return {{QMessageBox::Retry, kIdRetry}, {QMessageBox::Cancel, kIdCancel}};
    case kMbYes: return {{QMessageBox::Yes, kIdYes}};
    default: return {{QMessageBox::Ok, kIdOk}};
    }
}

// Room beside a title for the window manager's icon and buttons.
constexpr int kTitleBarReserve = 120;

// A box as wide as its caption's title bar needs: a short text would make it so narrow that
// the window manager cuts the title.
void keepTitleVisible(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    QFont titleFont = box.font();
    // Title bars are commonly drawn in bold, which needs more room than the box's own font. A
    // title 200 pixels wide asks for 320.
    titleFont.setBold(true);
    const int width =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarReserve;
    // An extra row of height 0 across all columns widens the box without adding visible space. The
    // layout takes ownership of the item.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

class QtOperatorDialogs final : public OperatorDialogs {
public:
    int messageBox(const QString& text, const QString& caption, unsigned flags) override {
        QMessageBox box(iconOf(flags), caption, text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        keepTitleVisible(box);
        keepOnTop(box);
        const auto buttons = buttonsOf(flags);
        for (const auto& entry : buttons) {
            box.addButton(entry.button);
        }
        const int defaultAnswer = defaultMessageBoxAnswer(flags);
        for (const auto& entry : buttons) {
            if (entry.answer == defaultAnswer) {
                box.setDefaultButton(entry.button);
            }
        }
        // For standard buttons exec returns the button's own value, which the loop below turns
        // back into an answer code.
        const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const auto& entry : buttons) {
            if (entry.button == clicked) {
                return entry.answer;
            }
        }
        // Closed without a button: the box's cancel answer, or its only button.
        return buttons.size() == 1 ? buttons.front().answer : kIdCancel;
    }

    QString openFileName(const QString& title, const QString& filters, int& filterIndex) override {
        QString selected = filterAt(filters, filterIndex);
        const QString name =
            chosenFile(QFileDialog::AcceptOpen, title, QString(), filters, selected);
        filterIndex = indexOf(filters, selected, filterIndex);
        return name;
    }

    QString saveFileName(const QString& title, const QString& suggestedName, const QString& filters,
                         int& filterIndex) override {
        QString selected = filterAt(filters, filterIndex);
        const QString name =
            chosenFile(QFileDialog::AcceptSave, title, suggestedName, filters, selected);
        filterIndex = indexOf(filters, selected, filterIndex);
        return name;
    }

private:
    static QString filterAt(const QString& filters, int index) {
        const QStringList list = filters.split(";;");
        // Filters are numbered from 1, so number 2 picks list[1]. Zero, a negative or a too large
        // number gives an empty string, which chosenFile takes as no preselection.
        return index >= 1 && index <= list.size() ? list[index - 1] : QString();
    }
    static int indexOf(const QString& filters, const QString& selected, int fallback) {
        const int position = filters.split(";;").indexOf(selected);
        // Turns a list position back into a number, 0 becoming 1; a filter that is not in the list
        // leaves the caller's number as it was.
        return position >= 0 ? position + 1 : fallback;
    }
};

QtOperatorDialogs qtDialogs;
OperatorDialogs* installedDialogs = &qtDialogs;

} // namespace

void keepOnTop(QDialog& dialog) {
    // Changing window flags hides a widget that is already shown, so this has to be called before
    // the dialog runs.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

OperatorDialogs& operatorDialogs() {
    return *installedDialogs;
}

void installOperatorDialogs(OperatorDialogs* dialogs) {
    // installedDialogs is never null, which lets operatorDialogs() dereference it without a test.
    // An installed object is not owned here and must stay alive until another one, or nullptr, is
    // installed.
    installedDialogs = dialogs != nullptr ? dialogs : &qtDialogs;
}

int showPlainMessage(const QString& text) {
    return operatorDialogs().messageBox(text, QApplication::applicationDisplayName(), kMbOk);
}

int showErrorMessage(const QString& text) {
    return operatorDialogs().messageBox(text, QApplication::applicationDisplayName(),
                                        kMbOk | kMbIconError);
}

} // namespace kelmor
