// The main window: a multiple-document frame with the menu, three toolbars, the eight-panel
// status bar, the status frame at its right edge and the document windows. Its first showing
// opens and sets up the card; its closing saves the start-up options and closes the card.
#pragma once

#include "main_window_services.h"
#include "session.h"
#include "tool_window.h"
#include "tool_window_row.h"
#include "tool_window_set.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <span>

class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class TMDIChild;
class TMainStatusBar;
class TStatusFrm;

using kelmor::ToolWindow;

class TMainForm : public QMainWindow,
                  public kelmor::MainWindowServices,
                  public kelmor::ToolWindowHost {
    Q_OBJECT
public:
    // The main window's creation (TMainForm.FormCreate): directories, records and settings,
    // screen width, caption and the tiled background, then the tool windows of the table's rows
    // (toolwindows/tool_window_registry.cpp), which must outlive the window.
    explicit TMainForm(std::span<const kelmor::ToolWindowRow> toolWindows,
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    // MainWindowServices.
    void setStatusPanelText(int panel, const QString& text) override;
    void setProgress(int percent) override;
    bool hasActiveDocument() const override;
    void appendToActiveDocument(const QString& line) override;
    void setMainWindowEnabled(bool enabled) override;

    // The active document window (the frame's current child), or nullptr.
    TMDIChild* activeDocument() const override;
    // A new document window captioned with the name, loaded from the file when one exists;
    // nullptr, after a message, when that file is not text.
    TMDIChild* OpenDocument(const QString& fileName);
    QList<TMDIChild*> documents() const;

    QMdiArea* mdiArea() const { return MDIClient; }
    TStatusFrm* statusFrame() const override { return StatusFrm1; }
    TMainStatusBar* statusBar1() const { return StatusBar1; }
    QTimer* startupTimer() const { return Timer1; }

    // ToolWindowHost: the tool windows of the rows it was made with.
    QWidget* toolWindow(ToolWindow which) const override;
    void showToolWindow(ToolWindow which) override;
    void closeToolWindow(ToolWindow which) override;
    void toolWindowClosed(ToolWindow which) override;
    void applyCardTypeLayout(std::uint8_t cardType) override;
    void destroyToolWindow(ToolWindow which) override;
    void createToolWindow(ToolWindow which) override;
    void runFirstShowAgain() override;
    void openDocumentLater() override;
    void closeProgramLater() override;
    // Puts a window in a tool window's place (tests' stand-ins); nullptr empties it.
    void setToolWindow(ToolWindow which, QWidget* window);

    // The program-wide records, owned here for the main window's lifetime.
    kelmor::Session& session() { return session_; }

public slots:
    // The system asks the program to end (a signal): the close of the close button, without
    // asking about documents with unsaved changes, which stay as they were last saved.
    void closeWithoutQuestions();
    // The first-show sequence; the PID assistant runs it again when it closes.
    void FormShow();
    void Timer1Timer();
    void StatusFrm1TabSheet_AxisStsShow();
    void StatusFrm1TabSheet_CrdStsShow();
    void StatusFrm1Timer1Timer();

    void Tb_NewClick();
    void Tb_OpenClick();
    void Tb_SaveClick();
    void Tb_SaveAsClick();
    void Tb_RunClick();
    void Tb_ExitClick();
    void Tb_AboutClick();
    void New1Click();
    void Open1Click();
    void Close1Click();
    void Save1Click();
    void SaveAs1Click();
    void RunCurrentFile1Click();
    void Exit1Click();
    void GeneralToolbar1Click();
    void ControlToolbar1Click();
    void HelpandExitToolBar1Click();
    void About1Click();
    void About2Click();
    void TBToolbar1Close();
    void TBToolbar2Close();
    void TBToolbar3Close();

protected:
    void showEvent(QShowEvent* event) override;
    // Every document is asked first; the closing (FormClose) runs only when all agree.
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();
    // A document's close, with its question unless the system asked the program to end.
    bool closeDocument(TMDIChild* document);
    // The open dialog and the chosen file in a new document; false when cancelled.
    bool openChosenDocument();
    QAction* makeAction(const char* name, const QString& text, const QString& hint = QString());
    void createActions();
    // A toolbar item per tool window row that has one, in the table's order.
    void createToolWindowItems();
    void createMenus();
    // A menu of the menu bar, drawn with the welcome band.
    QMenu* addWelcomeMenu(const QString& title);
    void createToolBars();
    void arrangeForCardType();
    // A tool window's toolbar item and View item, clicked (the row says how they act).
    void toolWindowItemClick(const kelmor::ToolWindowRow& row);
    void toolWindowViewItemClick(const kelmor::ToolWindowRow& row);
    // The toolbar item of a tool window, or nullptr when its row has none.
    QAction* toolWindowItem(ToolWindow which) const;
    // The window's View item takes its toolbar item's check mark again (after the View item's
    // own click toggled it).
    void followToolbarItem(ToolWindow which);
    void editFocusedDocument(void (*operation)(class QPlainTextEdit*));
    void tileDocuments(Qt::Orientation orientation);

    // First, so that every window made below finds the session installed.
    kelmor::Session session_;
    kelmor::SessionInstallation sessionInstallation_{session_};
    QMdiArea* MDIClient;
    TStatusFrm* StatusFrm1;
    TMainStatusBar* StatusBar1;
    QTimer* Timer1;
    QToolBar* TBToolbar1 = nullptr;
    QToolBar* TBToolbar2 = nullptr;
    QToolBar* TBToolbar3 = nullptr;
    QAction* Tb_New = nullptr;
    QAction* Tb_Open = nullptr;
    QAction* Tb_Save = nullptr;
    QAction* Tb_SaveAs = nullptr;
    QAction* Tb_Cut = nullptr;
    QAction* Tb_Copy = nullptr;
    QAction* Tb_Paste = nullptr;
    QAction* Tb_WindowC = nullptr;
    QAction* Tb_WindowV = nullptr;
    QAction* Tb_WindowH = nullptr;
    // The tool windows' toolbar items (Tb_Axis ... Tb_PID), by ToolWindow.
    std::array<QAction*, static_cast<std::size_t>(ToolWindow::Count)> toolWindowItems_{};
    // Their View items (AxisForm1 ...), by ToolWindow.
    std::array<QAction*, static_cast<std::size_t>(ToolWindow::Count)> toolWindowViewItems_{};
    QAction* Tb_Run = nullptr;
    QAction* Tb_Exit = nullptr;
    QAction* Tb_About = nullptr;
    QAction* GeneralToolbar1 = nullptr;
    QAction* ControlToolbar1 = nullptr;
    QAction* HelpandExitToolBar1 = nullptr;
    kelmor::ToolWindowSet toolWindows_;
    bool shownOnce_ = false;
    bool closed_ = false;
    // Documents close without the question whether to save their changes.
    bool documentsCloseUnasked_ = false;
    bool inCloseEvent_ = false;
};
