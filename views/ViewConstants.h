#pragma once
// Named constants of the view layer: colours, label offsets, dialog and widget names, message texts.

namespace views {

// ---- Highlighting of control views
inline constexpr const char* kHighlightColour = "blue";
inline constexpr const char* kErrorColour = "red";
// Labels beside a field: the text label 20 units to the left, the unit label 10 units to the right,
// both looked up at the field's half height.
inline constexpr int kLeftLabelOffset = 20;
inline constexpr int kRightLabelOffset = 10;

// ---- Tool tips
inline constexpr const char* kTipTextsDialog = "TipTexts";
inline constexpr const char* kToolTipsContainer = "ToolTips";

// ---- Binding
inline constexpr char kParameterListSeparator = ';';
inline constexpr const char* kParameterListSeparators = ";";
inline constexpr int kCtrlVwArraySize = 10;
inline constexpr int kCtrlVwArrayGrowth = 10;
// Format type of the kit's formatted edit field that shows a lone separator when empty.
inline constexpr int kSeparatorFormatType = 3;

// ---- Simple control views
inline constexpr const char* kBlankItem = " ";
inline constexpr const char* kToggleOff = "0";
inline constexpr int kTextLenPrefixDigits = 2;

// ---- Radio containers
inline constexpr const char* kBlankButton = "BLANK";
// Only the value buttons carry names this short; labels and fields keep their colours.
inline constexpr int kRadioButtonNameMax = 2;
inline constexpr const char* kCodeLengthFieldsE[] = {"COLE1", "COLE2", "COLE3", "COLE4", "COLE5"};
inline constexpr const char* kCodeLengthFieldsI[] = {"COLI1", "COLI2"};
inline constexpr const char* kCodeLengthPadding = "00";
// The lengths a code-length container accepts: "COoL" has its own, narrower limits.
inline constexpr const char* kNarrowCodeLengthId = "COoL";
inline constexpr int kNarrowCodeLengthMin = 4;
inline constexpr int kNarrowCodeLengthMax = 20;
inline constexpr int kCodeLengthMin = 0;
inline constexpr int kCodeLengthMax = 50;

// ---- Curves
inline constexpr const char* kCurvePlot = "KURVE_1";
inline constexpr const char* kCurveYStartField = "Y_STRT";
inline constexpr const char* kCurveYEndField = "Y_END";
inline constexpr int kCurveBufferSize = 200;
inline constexpr const char* kUnitLabelSuffix = "_L";
inline constexpr const char* kMetricUnit = "METRIC";

// ---- Dialogs and widgets the handlers open or look at
inline constexpr const char* kStringEditorDialog = "EditStr";
inline constexpr const char* kCharEditorDialog = "EditChar";
inline constexpr const char* kFormatMaskEditorDialog = "EditForMask";
inline constexpr const char* kListEditorDialog = "EditList";
inline constexpr const char* kSelectIPDialog = "SelectIPAddress";
inline constexpr const char* kSelectIPList = "ID_SELECT";
inline constexpr const char* kSpinEditButton = "SpinEditBtn";
// Parents (and one grandparent) whose character fields the character editor writes directly.
inline constexpr const char* kCharContainerParents[] = {"COnF", "TDwh", "TDwi"};
inline constexpr const char* kCharContainerGrandparent = "COnC";

// ---- Results and texts
inline constexpr int kAnswerOK = 6;
inline constexpr int kLoadFlag = 1;
inline constexpr const char* kCtrlViewArrayError = "Error in ctrl view array";
inline constexpr const char* kComboBoxValueError = "DEBUG: ComboBox set_value error ";

}  // namespace views
