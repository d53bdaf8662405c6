/*
 * Builds the program's main window and ties the document area, tool windows, status frame, menus
 * and toolbars to one session. Start-up runs in stages: the constructor loads the settings and
 * creates the widgets, the first showing queues FormShow, which opens the card, and Timer1 then
 * opens the chosen start window and starts the status timer. Several menu items only trigger their
 * toolbar action, so one handler serves both. Closing goes through closeEvent, which closes the
 * documents, refuses while the table is busy, and then lets FormClose save the options and shut
 * the card. The flag closed_ keeps late start-up steps from running after that.
 */
#include "main_form.h"

#include "card_startup.h"
#include "command_file_run.h"
#include "document_placement.h"
#include "jpeg_picture.h"
#include "main_status_bar.h"
#include "mdi_child.h"
#include "operator_dialogs.h"
#include "program_icon.h"
#include "qx820.h"
#include "qxcmd_settings.h"
#include "status_frame.h"
#include "table_window_calls.h"
#include "text_set.h"
#include "welcome_menu.h"

#include "platform/message_hooks.h"
#include "platform/program_directory.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

using namespace kelmor;

namespace {

// Pause between the end of FormShow and Timer1Timer.
constexpr int kStartupDelayMs = 200;
constexpr int kInterruptCounterPanel = 2;
constexpr int kInterruptStatusPanel = 3;
constexpr int kMainFontPoints = 10;
constexpr int kMenuFontPoints = 8;

} // namespace

// toolWindows_ is handed the session and this form while the form is still being built, so its
// windows are created only at the very end, by createAll.
TMainForm::TMainForm(std::span<const kelmor::ToolWindowRow> toolWindows, QWidget* parent)
    : QMainWindow(parent), MDIClient(new QMdiArea(this)), StatusFrm1(new TStatusFrm(this)),
      StatusBar1(new TMainStatusBar(this)), Timer1(new QTimer(this)),
      toolWindows_(toolWindows, session_, *this, this) {
    setObjectName("MainForm");
    setWindowTitle("Kelmor R3.1");

    session_.TableWindowOpen = false;
    // AppDir carries a trailing slash: a program directory /opt/qx is kept as /opt/qx/.
    session_.AppDir = QString::fromStdString(qxplatform::programDirectory()) + '/';
    ResetParamTables();
    LoadCmdIni();
    WarnWhenSettingsDirectoryUnwritable();
    // primaryScreen() is null when there is no screen; ScreenWidth then keeps the value it had.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        session_.ScreenWidth = screen->geometry().width();
    }
    // FormShow clears this again when the card does not open, and FormClose then writes no
    // settings.
    session_.SaveOptionsOnClose = true;
    setWindowTitle(T("Kelmor PCI 3.1"));
    setWindowIcon(programIcon());

    // The document area repeats the background tile from its top left corner.
    MDIClient->setObjectName("MDIClient");
    MDIClient->setBackground(
        QBrush(QPixmap::fromImage(loadJpegPicture(":/pictures/background_tile.jpg"))));
    auto* centre = new QWidget(this);
    auto* layout = new QHBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 against the status frame's 0 gives the extra width of a wider window to the
    // document area.
    layout->addWidget(MDIClient, 1);
    layout->addWidget(StatusFrm1);
    setCentralWidget(centre);
    setStatusBar(StatusBar1);

    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(kStartupDelayMs);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    // The frame's timer is handled by way of this form, which starts it at the end of Timer1Timer
    // and stops it in FormClose.
    connect(StatusFrm1->timer(), &QTimer::timeout, this, &TMainForm::StatusFrm1Timer1Timer);
    connect(StatusFrm1, &TStatusFrm::TabSheet_AxisStsShow, this,
            &TMainForm::StatusFrm1TabSheet_AxisStsShow);
    connect(StatusFrm1, &TStatusFrm::TabSheet_CrdStsShow, this,
            &TMainForm::StatusFrm1TabSheet_CrdStsShow);

    // These three depend on each other in this order: the menus take over Tb_Cut and the window
    // actions and look up the tool window items, and the toolbars need those actions as well as
    // the View items that createMenus makes.
    createActions();
    createMenus();
    createToolBars();
    // Registered before createAll, so that the services can already be reached while the tool
    // windows are being built.
    setMainWindowServices(this);
    toolWindows_.createAll();
}

TMainForm::~TMainForm() {
    // The tool windows go while the session they hold is still there.
    toolWindows_.destroyAll();
    // Only this form's own registration is withdrawn; one made since by another object stays.
    if (mainWindowServices() == this) {
        setMainWindowServices(nullptr);
    }
}

// ---- services ----

void TMainForm::setStatusPanelText(int panel, const QString& text) {
    StatusBar1->setPanelText(panel, text);
}

void TMainForm::setProgress(int percent) {
    StatusBar1->setProgress(percent);
}

bool TMainForm::hasActiveDocument() const {
    return activeDocument() != nullptr;
}

// Without an active document the line is dropped.
void TMainForm::appendToActiveDocument(const QString& line) {
    if (TMDIChild* document = activeDocument()) {
        document->appendLine(line);
    }
}

void TMainForm::setMainWindowEnabled(bool enabled) {
    setEnabled(enabled);
}

// ---- documents ----

TMDIChild* TMainForm::activeDocument() const {
    // The current child stays current while a tool window has the focus.
    return qobject_cast<TMDIChild*>(MDIClient->currentSubWindow());
}

// Creation order is also the order in which closeEvent closes the documents. Subwindows of another
// class are left out, so the size of this list counts documents only.
QList<TMDIChild*> TMainForm::documents() const {
    QList<TMDIChild*> list;
    for (QMdiSubWindow* window : MDIClient->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* document = qobject_cast<TMDIChild*>(window)) {
            list << document;
        }
    }
    return list;
}

// Opens fileName in a new child window and makes it the active one. A name without a file skips
// the loading, which is how Tb_NewClick gets its document. The result is null only for a file
// refused as not being text; after another load failure the window still opens, and loadedOk()
// tells the caller.
TMDIChild* TMainForm::OpenDocument(const QString& fileName) {
    auto* document = new TMDIChild(fileName);
    if (QFile::exists(fileName) && !document->loadFromFile(fileName) &&
        document->refusedAsNotText()) {
        // No window for a file that is not text: saving it would destroy the file.
        delete document;
        return nullptr;
    }
    // Counted before the new child joins the area: the first document is placed with 0, the third
    // with 2.
    const int openWindows = static_cast<int>(documents().size());
    MDIClient->addSubWindow(document);
    document->setGeometry(newDocumentFrame(
        MDIClient->viewport()->size(), openWindows,
        document->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, document)));
    document->show();
    // activeDocument() goes by the area's current subwindow, so this is what makes Save, Close and
    // Run act on the new document.
    MDIClient->setActiveSubWindow(document);
    return document;
}

void TMainForm::Tb_NewClick() {
    // With two documents open, the new caption ends in 3.
    const QString name = unnamedCaptionPrefix() + QString::number(documents().size() + 1);
    if (TMDIChild* document = OpenDocument(name)) {
        document->setModified(false);
    }
}

void TMainForm::Tb_OpenClick() {
    openChosenDocument();
}

// True only when a file was chosen, got its window and was loaded; a cancelled dialog gives an
// empty name and false. Tb_RunClick passes this to CommandFileRun as its way of opening a file.
bool TMainForm::openChosenDocument() {
    int filterIndex = session_.CompilerSelect;
    const QString name = operatorDialogs().openFileName(TIn("file dialog", "Open"),
                                                        documentFileFilters(), filterIndex);
    if (name.isEmpty()) {
        return false;
    }
    TMDIChild* document = OpenDocument(name);
    if (document == nullptr) {
        return false;
    }
    document->editor()->setFocus();
    document->setModified(false);
    return document->loadedOk();
}

void TMainForm::Tb_SaveClick() {
    TMDIChild* document = activeDocument();
    if (document == nullptr) {
        return;
    }
    // The caption serves as the file name in saveUnderCaption, and an unnamed document has only a
    // placeholder there, so it goes the way of Save as.
    if (document->isUnnamed()) {
        Tb_SaveAs->trigger();
    } else {
        document->saveUnderCaption();
    }
}

void TMainForm::Tb_SaveAsClick() {
    if (TMDIChild* document = activeDocument()) {
        document->saveWithDialog();
    }
}

void TMainForm::Close1Click() {
    if (TMDIChild* document = activeDocument()) {
        document->close();
    }
}

// Triggering the toolbar action instead of calling its handler lets both ways run whatever is
// connected to that action.
void TMainForm::New1Click() {
    Tb_New->trigger();
}
void TMainForm::Open1Click() {
    Tb_Open->trigger();
}
void TMainForm::Save1Click() {
    Tb_Save->trigger();
}
void TMainForm::SaveAs1Click() {
    Tb_SaveAs->trigger();
}

// Goes by the keyboard focus and not by activeDocument(): a plain text editor in a tool window is
// served too, and with the focus on another kind of widget nothing happens.
void TMainForm::editFocusedDocument(void (*operation)(QPlainTextEdit*)) {
    if (auto* editor = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget())) {
        operation(editor);
    }
}

// Shares the area equally among the children that are visible and not minimised. In an area 900
// wide and 600 high, three windows become rows 200 high at y 0, 200 and 400 for Qt::Horizontal,
// and columns 300 wide at x 0, 300 and 600 for Qt::Vertical.
void TMainForm::tileDocuments(Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : MDIClient->subWindowList(QMdiArea::StackingOrder)) {
        if (!window->isMinimized() && window->isVisible()) {
            // A maximised child has to leave that state first, so that the geometry set below
            // applies to its normal frame.
            window->showNormal();
            windows << window;
        }
    }
    // Also keeps the divisions below from meeting a count of 0.
    if (windows.isEmpty()) {
        return;
    }
    const QRect area = MDIClient->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int index = 0; index < count; ++index) {
        QRect place;
        if (orientation == Qt::Horizontal) {
            // Side by side would be vertical tiling; horizontal tiling stacks wide windows.
            const int height = area.height() / count;
            place = QRect(0, index * height, area.width(), height);
        } else {
            const int width = area.width() / count;
            place = QRect(index * width, 0, width, area.height());
        }
        windows[index]->setGeometry(place);
    }
}

// ---- tool windows ----

QWidget* TMainForm::toolWindow(ToolWindow which) const {
    return toolWindows_.window(which);
}

void TMainForm::setToolWindow(ToolWindow which, QWidget* window) {
    toolWindows_.install(which, window);
}

void TMainForm::destroyToolWindow(ToolWindow which) {
    toolWindows_.destroy(which);
    // The window went without closing; its items show that it is no longer there.
    toolWindowClosed(which);
}

void TMainForm::createToolWindow(ToolWindow which) {
    toolWindows_.create(which);
}

void TMainForm::applyCardTypeLayout(std::uint8_t cardType) {
    toolWindows_.applyCardTypeLayout(cardType);
    StatusFrm1->applyCardTypeLayout(cardType);
}

// Reads the card type afresh on each call, so the layout follows the card that is current now.
void TMainForm::arrangeForCardType() {
    applyCardTypeLayout(session_.currentCardConfig().CardType);
}

// createToolWindowItems fills an entry only for a row that names a toolbar item, so a caller that
// may be given any window tests the result for null.
QAction* TMainForm::toolWindowItem(ToolWindow which) const {
    return toolWindowItems_[static_cast<std::size_t>(which)];
}

// A click on a checkable View item flips its mark before the handler runs. If the toolbar item
// ends up as it was, for example after a refusal, it emits no toggled signal, and only this copy
// puts the View mark right.
void TMainForm::followToolbarItem(ToolWindow which) {
    QAction* viewItem = toolWindowViewItems_[static_cast<std::size_t>(which)];
    if (viewItem != nullptr && viewItem->isCheckable()) {
        viewItem->setChecked(toolWindowItem(which)->isChecked());
    }
}

void TMainForm::showToolWindow(ToolWindow which) {
    if (QAction* item = toolWindowItem(which)) {
        // setChecked emits toggled but not triggered, so the View item follows and
        // toolWindowItemClick is not entered again.
        item->setChecked(true);
    }
    toolWindows_.show(which);
}

void TMainForm::closeToolWindow(ToolWindow which) {
    toolWindows_.close(which);
}

// Clears the mark only and closes nothing. The View item follows through the toggled connection
// made in createMenus.
void TMainForm::toolWindowClosed(ToolWindow which) {
    if (QAction* item = toolWindowItem(which)) {
        item->setChecked(false);
    }
}

// Runs for a click on the toolbar item and also for trigger() from a View item or from
// Timer1Timer. The layout is arranged first, then a Toggle item that was switched off closes its
// window, then come the two refusals, and only what passes them is shown. A refusal takes back the
// mark that the click has set.
void TMainForm::toolWindowItemClick(const kelmor::ToolWindowRow& row) {
    QAction* item = toolWindowItem(row.id);
    if (row.arrangesFirst) {
        arrangeForCardType();
    }
    // A toggle reads its check mark as the click left it.
    if (row.toolbarKind == kelmor::ToolbarItemKind::Toggle && !item->isChecked()) {
        toolWindows_.close(row.id);
        return;
    }
    // servoCardOnly is condition and message in one: null accepts any card type, a text lets only
    // kCardTypeRA pass and is shown for the others.
    if (row.servoCardOnly != nullptr && session_.currentCardConfig().CardType != kCardTypeRA) {
        showPlainMessage(T(row.servoCardOnly));
        item->setChecked(false);
        return;
    }
    if (row.refusedWhileTableOpen && session_.TableWindowOpen) {
        showPlainMessage(T("The XY Table Control Window must be closed first"));
        item->setChecked(false);
        return;
    }
    showToolWindow(row.id);
}

// A row either hands the click to its toolbar item, with all the steps of toolWindowItemClick, or
// only arranges, shows the window and sets the mark. In the second way a click on the View item
// does not close a window that is already open.
void TMainForm::toolWindowViewItemClick(const kelmor::ToolWindowRow& row) {
    QAction* item = toolWindowItem(row.id);
    if (row.viewClicksToolbarItem) {
        item->trigger();
    } else {
        if (row.arrangesFirst) {
            arrangeForCardType();
        }
        toolWindows_.show(row.id);
        item->setChecked(true);
    }
    // The View item toggled itself when it was clicked; it shows its toolbar item's state.
    followToolbarItem(row.id);
}

// The names are crossed: Tb_Exit is the item with the text About, and Tb_About the one with the
// text Exit, as createActions sets them. Exit1Click and About1Click therefore trigger the item of
// the other name.
void TMainForm::Tb_ExitClick() {
    showToolWindow(ToolWindow::About);
}
void TMainForm::Exit1Click() {
    // A menu item named Exit ends the program, as the toolbar's Exit item does.
    Tb_About->trigger();
}
void TMainForm::About1Click() {
    Tb_Exit->trigger();
}
void TMainForm::About2Click() {
    Tb_Exit->trigger();
}

void TMainForm::Tb_AboutClick() {
    // The card is closed once more only when the program really ends: a document that
    // refused to close keeps the program, and the card, running.
    if (close()) {
        QX_Close();
    }
}

// ---- run ----

void TMainForm::Tb_RunClick() {
    // Nothing runs beneath a jog, move or homing of the XY table.
    if (!session_.TableActivity.idle()) {
        return;
    }
    // The run gets three callbacks: open the table window and press its Run, let the operator
    // choose a file, and read the lines of the active document. They capture this form, and the
    // run object lives only until this method returns.
    CommandFileRun run({
        [this] {
            showToolWindow(ToolWindow::StageControl);
            // The table window's Run, pressed: it runs the active document.
            if (auto* table = windowCalls<TableWindowCalls>(*this)) {
                table->pressRun();
            }
        },
        [this] { return openChosenDocument(); },
        [this] {
            // Looked up when the run asks for the lines, so a file opened by the second callback
            // is the one that is read.
            TMDIChild* document = activeDocument();
            return document != nullptr ? document->lines() : QStringList();
        },
    });
    run.run();
}

void TMainForm::RunCurrentFile1Click() {
    Tb_RunClick();
}

// ---- toolbars ----

void TMainForm::GeneralToolbar1Click() {
    // Hiding the bar here also raises its visibilityChanged signal; the close handler then clears
    // a mark that is already clear, which changes nothing.
    TBToolbar1->setVisible(GeneralToolbar1->isChecked());
}
void TMainForm::ControlToolbar1Click() {
    TBToolbar2->setVisible(ControlToolbar1->isChecked());
}
void TMainForm::HelpandExitToolBar1Click() {
    TBToolbar3->setVisible(HelpandExitToolBar1->isChecked());
}
void TMainForm::TBToolbar1Close() {
    GeneralToolbar1->setChecked(false);
}
void TMainForm::TBToolbar2Close() {
    ControlToolbar1->setChecked(false);
}
void TMainForm::TBToolbar3Close() {
    HelpandExitToolBar1->setChecked(false);
}

// ---- start-up and closing ----

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt sends a show event each time the window appears again, and the card is to be opened only
    // for the first.
    if (!shownOnce_) {
        shownOnce_ = true;
        // After the window is on the screen, so that closing it from here is safe.
        QTimer::singleShot(0, this, &TMainForm::FormShow);
    }
}

// First stage after the window is visible: opens and resets the card, sets it up, warns of axis
// alarms and starts Timer1. If the card does not open, the program closes with a message and
// neither timer starts.
void TMainForm::FormShow() {
    // A close that came before this first showing ran has ended the program: the card stays
    // closed and no start-up timer runs.
    if (closed_) {
        return;
    }
    if (!openAndResetCard()) {
        showErrorMessage(T("QX Device open failed(PCI)"));
        // Must come before close(), since FormClose reads it during that call.
        session_.SaveOptionsOnClose = false;
        close();
        return;
    }
    QFont mainFont("Arial", kMainFontPoints);
    setFont(mainFont);
    QFont menuFont("Arial", kMenuFontPoints);
    menuBar()->setFont(menuFont);

    setUpCurrentCard();
    const StartupAxisAlarms alarms = readStartupAxisAlarms();
    const unsigned warning = qxplatform::kMbOk | qxplatform::kMbIconWarning;
    // The two alarms are tested separately, so with both present the operator gets two boxes, the
    // servo warning first.
    if (alarms.servoAlarm) {
        operatorDialogs().messageBox(T(kServoAlarmWarning), QApplication::applicationDisplayName(),
                                     warning);
    }
    if (alarms.limitTriggered) {
        operatorDialogs().messageBox(T(kLimitTriggeredWarning),
                                     QApplication::applicationDisplayName(), warning);
    }
    // A close while a warning was open (a signal) has closed the card: nothing starts.
    if (closed_) {
        return;
    }
    Timer1->start();
}

// Goes past shownOnce_, so FormShow can run more than once; closed_ still stops it.
void TMainForm::runFirstShowAgain() {
    FormShow();
}

// Queued, so the call returns at once and the file dialog opens later from the event loop.
void TMainForm::openDocumentLater() {
    QMetaObject::invokeMethod(this, &TMainForm::Tb_OpenClick, Qt::QueuedConnection);
}

// Queued as well: a handler that calls this has returned before closeEvent looks at the table
// activity again.
void TMainForm::closeProgramLater() {
    QMetaObject::invokeMethod(this, &TMainForm::close, Qt::QueuedConnection);
}

// Last stage of the start-up: it lays the windows out for the card type, carries out the loaded
// start options, copies them to StartOptionButtons and starts the status timer.
void TMainForm::Timer1Timer() {
    Timer1->stop();
    arrangeForCardType();
    // The options window's controls take the loaded start options.
    TStartOptionButtons& options = session_.StartOptionButtons;
    // Any value but 0 opens an empty document. The choice is copied to options because FormClose
    // saves from there.
    if (session_.NewDocument != 0) {
        Tb_New->trigger();
        options.createNewFile = true;
    } else {
        options.createNewFile = false;
    }
    // Set before the start window opens, so that code running while it opens already finds the
    // chosen option.
    session_.ActiveControlWindow = session_.DlgStart;
    // The loaded option's window opens through its toolbar item; a value that no option has
    // opens nothing and leaves every start button unchecked.
    const kelmor::ToolWindowRow* startRow = toolWindows_.rowOfStartOption(session_.DlgStart);
    if (startRow != nullptr) {
        // trigger() flips a Toggle item's mark before the handler runs, so an unchecked item opens
        // its window. The refusals of toolWindowItemClick apply here too.
        toolWindowItem(startRow->id)->trigger();
    }
    // kNoControlWindow is a choice of its own although no row belongs to it, so it is copied too.
    // For any other value without a row, startOption keeps what it held.
    if (startRow != nullptr || session_.DlgStart == kNoControlWindow) {
        options.startOption = session_.DlgStart;
    }
    // Set only after both choices are in place, because FormClose saves nothing while this is
    // false.
    options.loaded = true;
    StatusBar1->setPanelText(kInterruptCounterPanel, T("Intr counter:") + "0");
    StatusBar1->setPanelText(kInterruptStatusPanel, T("Intr status:") + "0");
    StatusFrm1->timer()->start();
}

void TMainForm::StatusFrm1TabSheet_AxisStsShow() {
    session_.StatusShowsAxisPage = true;
}
void TMainForm::StatusFrm1TabSheet_CrdStsShow() {
    session_.StatusShowsAxisPage = false;
}
void TMainForm::StatusFrm1Timer1Timer() {
    StatusFrm1->Timer1Timer();
}

// The flag is not cleared again: if the close is refused because the table is busy, the next
// attempt asks nothing either.
void TMainForm::closeWithoutQuestions() {
    documentsCloseUnasked_ = true;
    // Inside a close under way (its question was open and has been closed unanswered) that close
    // goes on without asking; a second close from within it would not run.
    if (!inCloseEvent_) {
        close();
    }
}

// The first document that refuses ends the attempt, but those before it are already closed: with
// three documents, a refusal by the second leaves the first closed and the third untouched. The
// card is shut only after the documents and the table have both let go.
void TMainForm::closeEvent(QCloseEvent* event) {
    // FormClose has already run; a further close event must not save the options or reset the card
    // a second time.
    if (closed_) {
        event->accept();
        return;
    }
    // Put back on every way out of this method; closeWithoutQuestions reads it to see whether a
    // close is already under way.
    const QScopedValueRollback<bool> inside(inCloseEvent_, true);
    for (TMDIChild* document : documents()) {
        if (!closeDocument(document)) {
            event->ignore();
            return;
        }
    }
    // A move or homing of the XY table that waits for the card is stopped first; the card is
    // reset and closed only once its handler has returned, and that handler closes this window
    // again.
    // A G-code run of the table window is asked to end its loop first.
    if (auto* table = windowCalls<TableWindowCalls>(*this);
        table != nullptr && !session_.TableActivity.idle()) {
        table->ProgramCloseQuery();
    }
    if (!ProgramMayCloseNow(session_.TableActivity)) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// Closes one document, with its question or without. documentsCloseUnasked_ is read twice because
// it can change while close() has its question open; with the modified mark cleared, the second
// close() has nothing left to ask about.
bool TMainForm::closeDocument(TMDIChild* document) {
    if (!documentsCloseUnasked_) {
        if (document->close()) {
            return true;
        }
        // Unless the system asked the program to end while the question was open: the question
        // was closed unanswered, and the document closes without it.
        if (!documentsCloseUnasked_) {
            return false;
        }
    }
    document->setModified(false);
    return document->close();
}

// closed_ is set before anything else, so that a start-up step still waiting sees it. The timers
// stop before the card is reset and closed, so no status poll falls due on a closed card.
void TMainForm::FormClose() {
    closed_ = true;
    StatusFrm1->timer()->stop();
    Timer1->stop();
    // A close before the options window's controls took the loaded options leaves the
    // settings file as it was: there is no choice of the operator's to save yet.
    const TStartOptionButtons& options = session_.StartOptionButtons;
    if (session_.SaveOptionsOnClose && options.loaded) {
        // A negative startOption stands for no choice: -1 is written as kNoControlWindow.
        SaveStartOptions(options.startOption < 0 ? kNoControlWindow : options.startOption,
                         options.createNewFile);
    }
    QX_Reset();
    QX_Close();
}

// ---- actions, menus, toolbars ----

QAction* TMainForm::makeAction(const char* name, const QString& text, const QString& hint) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    // With an empty hint the tool tip stays the one Qt derives from the action's text, and the
    // status tip stays empty.
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    return action;
}

void TMainForm::createActions() {
    QStyle* look = style();
    Tb_New = makeAction("Tb_New", T("New"), T("New"));
    Tb_New->setIcon(look->standardIcon(QStyle::SP_FileIcon));
    connect(Tb_New, &QAction::triggered, this, &TMainForm::Tb_NewClick);
    Tb_Open = makeAction("Tb_Open", T("Open"), T("Open"));
    Tb_Open->setIcon(look->standardIcon(QStyle::SP_DialogOpenButton));
    connect(Tb_Open, &QAction::triggered, this, &TMainForm::Tb_OpenClick);
    Tb_Save = makeAction("Tb_Save", T("Save"), T("Save"));
    Tb_Save->setIcon(look->standardIcon(QStyle::SP_DialogSaveButton));
    connect(Tb_Save, &QAction::triggered, this, &TMainForm::Tb_SaveClick);
    Tb_SaveAs = makeAction("Tb_SaveAs", T("Save as"), T("Save as"));
    Tb_SaveAs->setIcon(look->standardIcon(QStyle::SP_DriveFDIcon));
    connect(Tb_SaveAs, &QAction::triggered, this, &TMainForm::Tb_SaveAsClick);

    // The lambda passed to editFocusedDocument captures nothing, which is what lets it convert to
    // the plain function pointer that method takes.
    Tb_Cut = makeAction("Tb_Cut", T("Cu&t"), T("Cut"));
    Tb_Cut->setShortcut(QKeySequence("Ctrl+X"));
    connect(Tb_Cut, &QAction::triggered, this,
            [this] { editFocusedDocument([](QPlainTextEdit* editor) { editor->cut(); }); });
    Tb_Copy = makeAction("Tb_Copy", T("&Copy"), T("Copy"));
    Tb_Copy->setShortcut(QKeySequence("Ctrl+C"));
    connect(Tb_Copy, &QAction::triggered, this,
            [this] { editFocusedDocument([](QPlainTextEdit* editor) { editor->copy(); }); });
    Tb_Paste = makeAction("Tb_Paste", T("&Paste"), T("Paste"));
    Tb_Paste->setShortcut(QKeySequence("Ctrl+V"));
    connect(Tb_Paste, &QAction::triggered, this,
            [this] { editFocusedDocument([](QPlainTextEdit* editor) { editor->paste(); }); });

    Tb_WindowC = makeAction("Tb_WindowC", T("&Cascade"), T("Cascade"));
    connect(Tb_WindowC, &QAction::triggered, MDIClient, &QMdiArea::cascadeSubWindows);
    Tb_WindowV = makeAction("Tb_WindowV", T("Tile &Vertically"), T("Tile Vertically"));
    // Qt::Vertical here means columns side by side; tileDocuments stacks the windows for
    // Qt::Horizontal.
    connect(Tb_WindowV, &QAction::triggered, this, [this] { tileDocuments(Qt::Vertical); });
    Tb_WindowH = makeAction("Tb_WindowH", T("Tile &Horizontally"), T("Tile Horizontally"));
    connect(Tb_WindowH, &QAction::triggered, this, [this] { tileDocuments(Qt::Horizontal); });

    createToolWindowItems();
    Tb_Run = makeAction("Tb_Run", T(" RUN"), T("Run"));
    Tb_Run->setIcon(look->standardIcon(QStyle::SP_MediaPlay));
    connect(Tb_Run, &QAction::triggered, this, &TMainForm::Tb_RunClick);
    Tb_Exit = makeAction("Tb_Exit", T("About"), T("Currently no help available, only About"));
    Tb_Exit->setIcon(look->standardIcon(QStyle::SP_MessageBoxInformation));
    connect(Tb_Exit, &QAction::triggered, this, &TMainForm::Tb_ExitClick);
    Tb_About = makeAction("Tb_About", T("Exit"), T("Exit"));
    Tb_About->setIcon(look->standardIcon(QStyle::SP_DialogCloseButton));
    connect(Tb_About, &QAction::triggered, this, &TMainForm::Tb_AboutClick);
}

void TMainForm::createToolWindowItems() {
    for (const kelmor::ToolWindowRow& row : toolWindows_.rows()) {
        if (row.toolbarItem == nullptr) {
            continue;
        }
        QAction* item = makeAction(row.toolbarItem, T(row.caption), T(row.hint));
        item->setCheckable(row.toolbarKind == kelmor::ToolbarItemKind::Toggle);
        // The lambda keeps a reference to the row, not a copy, so the rows must stay in place for
        // as long as the item exists.
        connect(item, &QAction::triggered, this, [this, &row] { toolWindowItemClick(row); });
        toolWindowItems_[static_cast<std::size_t>(row.id)] = item;
    }
}

QMenu* TMainForm::addWelcomeMenu(const QString& title) {
    auto* menu = new TWelcomeMenu(title, this);
    menuBar()->addMenu(menu);
    return menu;
}

void TMainForm::createMenus() {
    struct Item {
        const char* name;
        const char* text;
        const char* shortcut;
        void (TMainForm::*handler)();
    };
    // Builds a menu from a table; nullptr as shortcut leaves the item without a key. T is applied
    // here, so the tables hold the untranslated texts.
    auto addItems = [this](QMenu* menu, std::initializer_list<Item> items) {
        for (const Item& item : items) {
            QAction* action = makeAction(item.name, T(item.text));
            if (item.shortcut != nullptr) {
                action->setShortcut(QKeySequence(item.shortcut));
            }
            connect(action, &QAction::triggered, this, item.handler);
            menu->addAction(action);
        }
    };

    QMenu* file = addWelcomeMenu(T("&File"));
    file->setObjectName("File1");
    addItems(file,
             {{"New1", "&New", "Ctrl+N", &TMainForm::New1Click},
              {"Open1", "&Open", "Ctrl+O", &TMainForm::Open1Click},
              {"Close1", "&Close", "Ctrl+Alt+C", &TMainForm::Close1Click},
              {"Save1", "&Save", "Ctrl+S", &TMainForm::Save1Click},
              {"SaveAs1", "Save &As", nullptr, &TMainForm::SaveAs1Click},
              {"RunCurrentFile1", "&Run Current File", "F9", &TMainForm::RunCurrentFile1Click},
              {"Exit1", "E&xit", "Ctrl+Alt+X", &TMainForm::Exit1Click}});

    QMenu* edit = addWelcomeMenu(T("&Edit"));
    edit->setObjectName("Edit1");
    // The menu shows the toolbar's own actions. Separate ones with the same keys would make
    // Ctrl+X, Ctrl+C and Ctrl+V ambiguous for Qt, and neither action would be triggered.
    edit->addActions({Tb_Cut, Tb_Copy, Tb_Paste});

    QMenu* view = addWelcomeMenu(T("&View"));
    view->setObjectName("View1");
    for (const kelmor::ToolWindowRow& row : toolWindows_.rows()) {
        if (row.viewItem != nullptr) {
            QAction* item = makeAction(row.viewItem, T(row.viewText));
            connect(item, &QAction::triggered, this,
                    [this, &row] { toolWindowViewItemClick(row); });
            view->addAction(item);
            toolWindowViewItems_[static_cast<std::size_t>(row.id)] = item;
            // The View item of a window whose toolbar item has a check mark shows the same mark:
            // both say whether the window is shown.
            if (QAction* toolbarItem = toolWindowItem(row.id); toolbarItem->isCheckable()) {
                // The link goes one way, from the toolbar item to the View item. setChecked does
                // not emit triggered, so the View item's handler is not started by it.
                item->setCheckable(true);
                connect(toolbarItem, &QAction::toggled, item, &QAction::setChecked);
            }
        }
    }
    view->addSeparator();
    struct ToolbarItem {
        // Points to the member variable, since the action itself is made only in the loop below.
        QAction** item;
        const char* name;
        const char* text;
        void (TMainForm::*handler)();
    };
    const ToolbarItem toolbarItems[] = {
        {&GeneralToolbar1, "GeneralToolbar1", "General Toolbar", &TMainForm::GeneralToolbar1Click},
        {&ControlToolbar1, "ControlToolbar1", "Control Toolbar", &TMainForm::ControlToolbar1Click},
        {&HelpandExitToolBar1, "HelpandExitToolBar1", "Help and Exit ToolBar",
         &TMainForm::HelpandExitToolBar1Click},
    };
    for (const ToolbarItem& entry : toolbarItems) {
        *entry.item = makeAction(entry.name, T(entry.text));
        (*entry.item)->setCheckable(true);
        (*entry.item)->setChecked(true);
        // triggered arrives after the mark has flipped, so the handlers can use isChecked() as the
        // wanted visibility.
        connect(*entry.item, &QAction::triggered, this, entry.handler);
        view->addAction(*entry.item);
    }

    QMenu* window = addWelcomeMenu(T(" &Window "));
    window->setObjectName("Window1");
    window->addActions({Tb_WindowC, Tb_WindowH, Tb_WindowV});

    QMenu* help = addWelcomeMenu(T("&Help"));
    help->setObjectName("Help1");
    // Both items end at Tb_Exit and so show the same About window.
    addItems(help, {{"About2", "&Help Content", nullptr, &TMainForm::About2Click},
                    {"About1", "&About", nullptr, &TMainForm::About1Click}});
}

void TMainForm::createToolBars() {
    auto makeToolBar = [this](const char* name, const QString& title, QAction* viewItem,
                              void (TMainForm::*closeHandler)()) {
        QToolBar* bar = addToolBar(title);
        bar->setObjectName(name);
        // A toolbar hidden by the operator (its close button) unchecks its View item.
        connect(bar, &QToolBar::visibilityChanged, this,
                [this, bar, viewItem, closeHandler](bool visible) {
                    // When the whole main window is hidden its bars report being invisible too;
                    // isHidden() is then true and the marks stay. A signal from a bar that still
                    // counts as visible is ignored as well.
                    if (!visible && !isHidden() && !bar->isVisible()) {
                        (this->*closeHandler)();
                    } else if (visible) {
                        viewItem->setChecked(true);
                    }
                });
        return bar;
    };
    TBToolbar1 =
        makeToolBar("TBToolbar1", T("General"), GeneralToolbar1, &TMainForm::TBToolbar1Close);
    TBToolbar1->addActions({Tb_New, Tb_Open, Tb_Save, Tb_SaveAs});
    TBToolbar1->addSeparator();
    TBToolbar1->addActions({Tb_Cut, Tb_Copy, Tb_Paste});
    TBToolbar1->addSeparator();
    TBToolbar1->addActions({Tb_WindowC, Tb_WindowV, Tb_WindowH});

    // The control toolbar starts a second row, so that RUN is never in an overflow menu on
    // an 800-pixel screen.
    addToolBarBreak();
    TBToolbar2 =
        makeToolBar("TBToolbar2", T("Control"), ControlToolbar1, &TMainForm::TBToolbar2Close);
    // The buttons stand in the order of the rows; a window without a toolbar item is passed over.
    for (const kelmor::ToolWindowRow& row : toolWindows_.rows()) {
        if (QAction* item = toolWindowItem(row.id)) {
            TBToolbar2->addAction(item);
        }
    }
    TBToolbar2->addSeparator();
    TBToolbar2->addAction(Tb_Run);
    TBToolbar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    TBToolbar3 = makeToolBar("TBToolbar3", T("Help and Exit"), HelpandExitToolBar1,
                             &TMainForm::TBToolbar3Close);
    // The last button is Tb_About, the one that ends the program; the File menu's Exit triggers
    // the same action.
    TBToolbar3->addActions({Tb_Exit, Tb_About});
}
