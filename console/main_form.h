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
    void Tb_AxisClick();
    void Tb_CrdClick();
    void Tb_IoClick();
    void Tb_BaseClick();
    void Tb_OptionClick();
    void Tb_StageControlClick();
    void Tb_PIDClick();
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
    void AxisForm1Click();
    void CrdForm1Click();
    void IoForm1Click();
    void BaseForm1Click();
    void OptionForm1Click();
    void ableControlForm1Click();
    void PIDTuningAssistant1Click();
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
    // The open dialog and the chosen file in a new document; false when cancelled.
    bool openChosenDocument();
    QAction* makeAction(const char* name, const QString& text, const QString& hint = QString());
    void createActions();
    void createMenus();
    // A menu of the menu bar, drawn with the welcome band.
    QMenu* addWelcomeMenu(const QString& title);
    void createToolBars();
    void arrangeForCardType();
    void toggleToolWindow(QAction* item, ToolWindow which, bool arrangeFirst);
    void showFromViewMenu(QAction* item, ToolWindow which, bool arrangeFirst);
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
    QAction* Tb_Axis = nullptr;
    QAction* Tb_Crd = nullptr;
    QAction* Tb_Io = nullptr;
    QAction* Tb_Base = nullptr;
    QAction* Tb_Option = nullptr;
    QAction* Tb_StageControl = nullptr;
    QAction* Tb_PID = nullptr;
    QAction* Tb_Run = nullptr;
    QAction* Tb_Exit = nullptr;
    QAction* Tb_About = nullptr;
    QAction* GeneralToolbar1 = nullptr;
    QAction* ControlToolbar1 = nullptr;
    QAction* HelpandExitToolBar1 = nullptr;
    kelmor::ToolWindowSet toolWindows_;
    bool shownOnce_ = false;
    bool closed_ = false;
};
