/*
 * Gives namespace-wide records and plain state variables their storage and starting values: one
 * configuration per card, one settings record per card and axis, the machine parameters, and
 * single flags, numbers and texts.
 */
#include "card_records.h"

namespace kelmor {

std::array<TCardConfig, kCardCount> CardConfig;
TAxisParamRec AxisParams[kCardCount][kAxesPerCard];
TMachineParams MachineParams;

std::uint8_t CurrentCardNo = 0;
std::int32_t ActiveControlWindow = 0;
bool StatusShowsAxisPage = false;
bool IoFormVisible = false;
std::int32_t InputDlgKind = 0;
std::int32_t CompilerSelect = 0;
std::int32_t CompilerSelectAtStart = 0;
std::int32_t DlgStart = 0;
std::int32_t NewDocument = 0;
bool TableWindowOpen = false;
std::int32_t ScreenWidth = 0;
QString AppDir;
QString IniDir;
QString IniPath;
bool LastSaveOk = false;
bool SaveOptionsOnClose = false;

} // namespace kelmor
