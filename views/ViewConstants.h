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
// A length field holds a number of at most two digits (the lengths run to 50).
inline constexpr int kCodeLengthDigits = 2;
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

// ---- Scaled numbers: the kit's formatted field types for whole and real numbers
inline constexpr int kIntegerFormatType = 2;
inline constexpr int kRealFormatType = 3;
inline constexpr const char* kZeroFactorError = "DEBUG: zero scaling factor refused, 1 used for ";

// ---- Arrays
inline constexpr const char* kComboIndexFieldPrefix = "CEeC";
inline constexpr int kComboIndexFields = 5;
// One decimal digit per combo box: more items could not be told apart in the value.
inline constexpr int kComboIndexItemsMax = 10;

// ---- Tables
// The kit splits a row into its cells at this character, so texts must not carry it.
inline constexpr char kCellSeparator = '|';
inline constexpr char kCellSeparatorStandIn = '/';
inline constexpr char kCodeFill = '_';
inline constexpr const char* kCodeTableFile = "CodeVerifier.prf";
inline constexpr const char* kCodeTableMissing = "Fatal Error: Code-Verifier table file not found";
inline constexpr const char* kZeroEntryError = "DEBUG: zero entry length refused, 1 used for ";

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

// ---- Editor dialogs: their fields and the dialog that describes the variable codes
inline constexpr const char* kEditorField = "Edit";
inline constexpr const char* kEditorList = "List";
inline constexpr const char* kVarCodeDialog = "StringVariables";
inline constexpr const char* kVarCodeContainer = "VarText";
inline constexpr const char* kNoCode = "NA";
inline constexpr int kVarCodeTableSize = 25;
inline constexpr int kVarCodeTableGrowth = 10;
inline constexpr int kCharTableSize = 10;
inline constexpr int kCharTableGrowth = 10;
// Typed characters the editors take: the printable ASCII range, DEL included.
inline constexpr int kFirstTypedChar = 33;
inline constexpr int kLastTypedChar = 127;
// Format masks: two-digit codes up to 92, closed by "00" when shorter than the parameter.
inline constexpr int kMaskLastCode = 92;
inline constexpr const char* kMaskClosing = "00";
// List editor
inline constexpr const char* kListColumn1 = "EDIT_COL_1";
inline constexpr const char* kListColumn2 = "EDIT_COL_2";
inline constexpr const char* kListIdentifiers = "ACTUAL_ID";
inline constexpr const char* kCompanionSuffix = "_D";

// ---- Results and texts
inline constexpr int kAnswerOK = 6;
inline constexpr int kLoadFlag = 1;
inline constexpr const char* kCtrlViewArrayError = "Error in ctrl view array";
inline constexpr const char* kComboBoxValueError = "DEBUG: ComboBox set_value error ";

// ---- A value a control cannot show
// The field put in the control's place while it holds such a value: the control's name and this.
inline constexpr const char* kHeldTextSuffix = "_HELD";
// SetupInfos: the tip of such a control, the value as "%1".
inline constexpr unsigned kInfUnshownValue = 170;

}  // namespace views
