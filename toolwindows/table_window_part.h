// The common ground of the XY-table window's parts: jog and homing (table_jog_and_homing.h), the
// G-code run (table_gcode_run.h) and the single block (table_single_block.h). The window
// (table_form.h) makes the parts, lays out their groups and hands the card over and back; a part
// builds its own controls into the window, connects them to its handlers, and reaches the rest
// of the window through TablePartHost, which the window implements.
#pragma once

#include <QObject>

#include <initializer_list>

class QLayout;
class QWidget;

namespace kelmor {

class Session;
class TableActivityState;
class ToolWindowHost;
struct TXYTableConfig;

// What a part asks of the window that owns it.
class TablePartHost {
public:
    virtual ~TablePartHost() = default;
    // The arrow-key hook acts: from the window's showing or activation to its deactivation or
    // closing.
    virtual bool TableKeysActive() const = 0;
    // The enabling routines; each switches controls of more than one part, and the Z controls
    // only on a three-axis table.
    virtual void DisableJogButtons() = 0;
    virtual void EnableJogButtons() = 0;
    virtual void DisableHomeButtons() = 0;
    virtual void EnableHomeButtons() = 0;
    virtual void DisableAutoControls() = 0;
    virtual void EnableAutoControls() = 0;
    virtual void DisableManualSettings() = 0;
    virtual void EnableManualSettings() = 0;
    virtual void DisableTableControls() = 0;
    // As DisableTableControls enables, each jog button only while its switch is clear.
    virtual void EnableTableControls() = 0;
    // The single-block group and its button, as the enabling routines switch btnRun.
    virtual void setSingleBlockEnabled(bool enabled) = 0;
    // After a handler's wait or run has returned: a closing of the window or of the program
    // requested meanwhile.
    virtual void carryOutDeferredClosings() = 0;
};

// Everything a part is handed when the window makes it.
struct TablePartContext {
    QWidget& window; // the XY-table window: the parent of the part's controls
    Session& session;
    ToolWindowHost& host;
    TablePartHost& owner;
};

class TableWindowPart : public QObject {
    Q_OBJECT
public:
    explicit TableWindowPart(const TablePartContext& context);

protected:
    QWidget& window() const { return window_; }
    Session& session() const { return session_; }
    ToolWindowHost& host() const { return host_; }
    TablePartHost& owner() const { return owner_; }
    TableActivityState& activity() const;
    const TXYTableConfig& tableConfig() const;
    bool threeAxes() const;

    // A group's layout with the window's small margins and spacing.
    static void tighten(QLayout* layout);
    static void setAllEnabled(std::initializer_list<QWidget*> widgets, bool enabled);

private:
    QWidget& window_;
    Session& session_;
    ToolWindowHost& host_;
    TablePartHost& owner_;
};

} // namespace kelmor
