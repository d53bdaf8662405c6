// The tool windows' fields that act when the operator leaves them, and their on/off check
// boxes that act on the press of the left mouse button, each driven by one row of a table.
//
// A field row says how the text is converted (integer or real), the inclusive range, the card
// function (bound here, checked against its own parameter at compile time), the name written
// in the report, an optional wait between the call and the report, and the record member that
// takes the value when the card returns 0. Leaving the field runs, in this order: read
// ("Please input correct number", focus back) → range test ("Please input value between ...",
// focus back, nothing sent) → card call → wait → report (status bar; error box or the
// recorded line) → store on status 0. A refused call leaves the record and the typed text.
//
// A window declares its rows once and binds them after building its controls:
//
//     constexpr FieldRow kFields[] = {
//         integerField<QX_SetKp, &TAxisParamRec::Kp>("Ed_Kp", 0, 32768, "QX_SetKp"),
//         realField<QX_SetVel, &TAxisParamRec::VelT>("Ed_VelT", 0, 16384, "QX_SetVel"),
//         integerField<QX_LmtSns, &TCardConfig::LimitSense>("Ed_LmtSns", 0, 255, "QX_LmtSns",
//                                                           {.waitAfterMs = 20}),
//         realField<QX_SetSynVel, kNoRecord>("Ed_MixedVel", kNoRange, "QX_SetSynVel"),
//     };
//     constexpr SwitchRow kSwitches[] = {
//         switchRow<QX_AxisOn, QX_AxisOff, &TAxisParamRec::AxisOnFlag>("Cb_AxisOn", "QX_AxisOn",
//                                                                      "QX_AxisOff"),
//     };
//     bindFields(this, kFields, session());        // after the QLineEdits exist
//     bindSwitches(this, kSwitches, session());    // after the QCheckBoxes exist
//
// The record is taken afresh on every leave: a TAxisParamRec member addresses the current
// card's current axis, a TCardConfig member the current card. Integer values pass to the card
// function as its parameter's type takes them (a 16-bit word keeps the low 16 bits, so 32768
// travels as 0x8000), are reported as entered, and are stored as the member's type takes them
// (an 8-bit member keeps the low 8 bits).
#pragma once

#include "call_reports.h"
#include "card_call_binding.h"
#include "command_table.h"
#include "session.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>

class QLineEdit;
class QWidget;

namespace kelmor {

enum class FieldKind : std::uint8_t { Integer, Real };

// The number read from a field: .integer for integer fields, .real for real ones.
struct FieldValue {
    std::int32_t integer = 0;
    double real = 0.0;
};

// Inclusive bounds of a field; kNoRange for a field that is not range-tested.
struct FieldRange {
    double lo;
    double hi;
    bool checked = true;
};
inline constexpr FieldRange kNoRange{0.0, 0.0, false};

// The member of no record: the field stores nothing.
inline constexpr std::nullptr_t kNoRecord = nullptr;

struct FieldOptions {
    std::uint32_t waitAfterMs = 0; // between the card call and the report (sense settings)
};

struct FieldRow {
    const char* field; // objectName of the QLineEdit
    FieldKind kind;
    FieldRange range;
    TCardResult (*call)(const FieldValue& value); // the card function with the value
    const char* name;                             // written in the report and recorded line
    std::uint32_t waitAfterMs;
    void (*store)(Session& session, const FieldValue& value); // nullptr: stores nothing
    CardCall interpreterCall; // the interpreter's binding of the same card function
};

// An on/off check box: the press calls "on" while the box is clear, "off" while checked, but
// only when the stored flag agrees with the box.
struct SwitchRow {
    const char* box; // objectName of the QCheckBox
    TCardResult (*on)();
    const char* onName;
    TCardResult (*off)();
    const char* offName;
    std::uint8_t& (*flag)(Session& session);
    CardCall onInterpreterCall;
    CardCall offInterpreterCall;
};

// ---- how rows bind to card functions and records ----

namespace field_binding_detail {

template <typename Record> Record& recordOf(Session& session);
template <> inline TAxisParamRec& recordOf<TAxisParamRec>(Session& session) {
    return session.currentAxisParams();
}
template <> inline TCardConfig& recordOf<TCardConfig>(Session& session) {
    return session.currentCardConfig();
}

template <typename MemberPointer> struct MemberOf;
template <typename Record, typename Type> struct MemberOf<Type Record::*> {
    using RecordType = Record;
    using ValueType = Type;
};

template <typename Function> struct OneParameter { static constexpr bool kOk = false; };
template <typename Parameter> struct OneParameter<TCardResult (*)(Parameter)> {
    static constexpr bool kOk = true;
    using Type = Parameter;
};

template <auto Function, FieldKind Kind> TCardResult callWith(const FieldValue& value) {
    using Parameter = typename OneParameter<decltype(Function)>::Type;
    if constexpr (Kind == FieldKind::Integer) {
        return Function(static_cast<Parameter>(value.integer));
    } else {
        return Function(static_cast<Parameter>(value.real));
    }
}

template <auto Member, FieldKind Kind> void storeIn(Session& session, const FieldValue& value) {
    using Shape = MemberOf<decltype(Member)>;
    auto& record = recordOf<typename Shape::RecordType>(session);
    if constexpr (Kind == FieldKind::Integer) {
        record.*Member = static_cast<typename Shape::ValueType>(value.integer);
    } else {
        record.*Member = value.real;
    }
}

template <auto Member> std::uint8_t& flagOf(Session& session) {
    using Shape = MemberOf<decltype(Member)>;
    return recordOf<typename Shape::RecordType>(session).*Member;
}

template <auto Function, auto Member, FieldKind Kind>
constexpr FieldRow makeField(const char* field, FieldRange range, const char* name,
                             FieldOptions options) {
    using Shape = OneParameter<decltype(Function)>;
    static_assert(Shape::kOk, "a field's card function takes exactly one value");
    if constexpr (Kind == FieldKind::Integer) {
        static_assert(std::is_integral_v<typename Shape::Type>,
                      "an integer field needs a card function with an integer parameter");
    } else {
        static_assert(std::is_floating_point_v<typename Shape::Type>,
                      "a real field needs a card function with a real parameter");
    }
    void (*store)(Session&, const FieldValue&) = nullptr;
    if constexpr (!std::is_same_v<decltype(Member), std::nullptr_t>) {
        using Stored = typename MemberOf<decltype(Member)>::ValueType;
        static_assert(Kind == FieldKind::Integer || std::is_floating_point_v<Stored>,
                      "a real field stores into a real member");
        store = &storeIn<Member, Kind>;
    }
    return {field, Kind,
            range, &callWith<Function, Kind>,
            name,  options.waitAfterMs,
            store, &binding::callCard<Function>};
}

} // namespace field_binding_detail

// An integer field (ReadIntEdit, CheckIntRange, ReportCallInt).
template <auto Function, auto Member>
constexpr FieldRow integerField(const char* field, std::int32_t lo, std::int32_t hi,
                                const char* name, FieldOptions options = {}) {
    return field_binding_detail::makeField<Function, Member, FieldKind::Integer>(
        field, FieldRange{static_cast<double>(lo), static_cast<double>(hi)}, name, options);
}

// A real field (ReadFloatEdit, CheckFloatRange, ReportCallFloat); kNoRange skips the test.
template <auto Function, auto Member>
constexpr FieldRow realField(const char* field, double lo, double hi, const char* name,
                             FieldOptions options = {}) {
    return field_binding_detail::makeField<Function, Member, FieldKind::Real>(
        field, FieldRange{lo, hi}, name, options);
}
template <auto Function, auto Member>
constexpr FieldRow realField(const char* field, FieldRange range, const char* name,
                             FieldOptions options = {}) {
    return field_binding_detail::makeField<Function, Member, FieldKind::Real>(field, range, name,
                                                                              options);
}

// A field of a window that neither calls the card on leaving nor reports or stores anything
// (the XY-table parameter editor): leaving it only reads and range-tests the text, with the
// routine's messages and the focus back on failure.
constexpr FieldRow checkedIntegerField(const char* field, std::int32_t lo, std::int32_t hi) {
    return {field,
            FieldKind::Integer,
            FieldRange{static_cast<double>(lo), static_cast<double>(hi)},
            nullptr,
            nullptr,
            0,
            nullptr,
            nullptr};
}
constexpr FieldRow checkedRealField(const char* field, double lo, double hi) {
    return {field, FieldKind::Real, FieldRange{lo, hi}, nullptr, nullptr, 0, nullptr, nullptr};
}

// An on/off check box over an 8-bit flag of a record.
template <auto On, auto Off, auto Flag>
constexpr SwitchRow switchRow(const char* box, const char* onName, const char* offName) {
    static_assert(std::is_same_v<decltype(On), TCardResult (*)()> &&
                      std::is_same_v<decltype(Off), TCardResult (*)()>,
                  "a switch calls card functions without arguments");
    static_assert(std::is_same_v<typename field_binding_detail::MemberOf<decltype(Flag)>::ValueType,
                                 std::uint8_t>,
                  "a switch's flag is an 8-bit member");
    return {box,
            On,
            onName,
            Off,
            offName,
            &field_binding_detail::flagOf<Flag>,
            &binding::callCard<On>,
            &binding::callCard<Off>};
}

// ---- the routines ----

// Reads a row's field and tests its range: false after the routine's message, with the focus
// on the field and value unchanged in the member the row's kind uses.
bool ReadFieldValue(const FieldRow& row, QLineEdit* edit, FieldValue& value);

// Leaving a field: the whole sequence above (a checked-only row stops after the range test and
// gives crOk). The card's status, or nullopt when the input was
// refused before any call.
std::optional<TCardResult> ApplyField(const FieldRow& row, QLineEdit* edit, Session& session);

// The press on an on/off box whose check state is boxChecked: when the stored flag agrees,
// calls "on" (box clear) or "off" (box checked), sets the flag to the new state on status 0
// and to the old one otherwise, and reports the call. nullopt: flag and box differ, nothing
// sent.
std::optional<TCardResult> PressSwitch(const SwitchRow& row, bool boxChecked, Session& session);

// Connects each row's control among the window's children: a field acts when the focus leaves
// it for another control (not when another window, a message box included, takes it), a box
// on the press of the left mouse button, which then toggles it (the whole click happens on the
// press, so an error box in between does not lose the toggle). shouldAct, when given, is asked
// first and can hold a field back (the coordinate window while a start point is pending).
// The rows must outlive the window (constexpr tables do); bind each table once.
void bindFields(QWidget* window, std::span<const FieldRow> rows, Session& session,
                std::function<bool(const FieldRow&)> shouldAct = {});
void bindSwitches(QWidget* window, std::span<const SwitchRow> rows, Session& session);

} // namespace kelmor
