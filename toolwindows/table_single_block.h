// The XY-table window's single block ("单段运行"): one typed NC line, or one line or arc of the
// chosen motion type from the parameter fields, each run as a G-code command of the window's
// G-code run (table_gcode_run.h) with the run controls held off. Every field is read before
// anything is disabled or sent: a field that is no number leaves the card untouched.
#pragma once

#include "gcode_single_block.h"
#include "table_window_part.h"

#include <array>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelmor {

class TableGCodeRun;
struct ParameterBlock;

class TableSingleBlock final : public TableWindowPart {
    Q_OBJECT
public:
    TableSingleBlock(const TablePartContext& context, TableGCodeRun& run);

    // Builds the single-block group, its fields enabled by the first motion type.
    QGroupBox* createSingleBlockGroup();
    // The group and its button, as the window's enabling routines switch btnRun; the fields
    // keep their own state by motion type beneath the group's.
    void setEnabled(bool enabled);

public slots:
    // The single block: the typed NC line, or the line or arc of the parameter fields.
    void btnRunClick();
    // The fields of the chosen motion type enabled, the others disabled.
    void CmbMoveModeSelectChange();

private:
    void addBlockField(BlockField field, QGridLayout* layout, int row, int column,
                       int labelColumns = 1, int fieldColumns = 1);
    // The parameter fields of the chosen motion type, read in its order; false after the
    // first field that fails, with its message and the focus on it.
    bool readParameterBlock(ParameterBlock& block) const;

    TableGCodeRun& run_;

    QGroupBox* FlatGroupBox1 = nullptr;
    QRadioButton* RB_NCInput2 = nullptr;
    QRadioButton* RB_NCInput1 = nullptr;
    QLabel* Lb_NCCode = nullptr;
    QLineEdit* edtNCCode = nullptr;
    QLabel* Lb_MoveModeSelect = nullptr;
    QComboBox* CmbMoveModeSelect = nullptr;
    QRadioButton* RB_NCSpeed2 = nullptr;
    QRadioButton* RB_NCSpeed1 = nullptr;
    // The labels and fields of the parameter single block by the value they hold (Lb_Xe and
    // Ed_Xe ... Lb_ArcDir and Ed_ArcDir); Ed_ArcDir is the direction list.
    std::array<QLabel*, kBlockFieldCount> blockLabels_{};
    std::array<QWidget*, kBlockFieldCount> blockFields_{};
    QComboBox* Ed_ArcDir = nullptr;
    QPushButton* btnRun = nullptr;
};

} // namespace kelmor
