#!/usr/bin/python3
"""Writes txts.ngw, the numbered message texts, from the tables below.

Numbers, sections and placeholders ("%1", "%2") are what the program relies on; the wording is
free. Run it after editing a table: /usr/bin/python3 data/tools/make_txts.py
"""
import os
from xml.sax.saxutils import escape, quoteattr

ERRORS = {
    0: "An error occurred.",
    1: "The device did not answer the command.",
    2: "The web browser for the help pages could not be started. Choose it in the Help menu.",
    4: "The file could not be opened:",
    5: "The file does not exist:",
    6: "The default parameter set of the device family could not be read.",
    7: "The default parameter set of the device family could not be loaded. Read the script all the same?",
    8: "None of the factory profiles of the device family (3PRF0 to 3PRF9) could be loaded; no profile sheet is printed.",
    11: "The file is not a script file of this program (its header is missing):",
    12: "The section %1 is missing or broken in the script file:",
    13: "The script file was not read:",
    14: "The value cannot be filled up to its length:",
    17: "Target length:",
    18: "Found the device",
    19: "Read its parameters now?",
    20: "The device did not answer in time.",
    21: "The connected device does not match the device description.",
    22: "Connected device: ",
    23: "Device description: ",
    24: "The device does not allow a parameter transfer at the moment.",
    26: "Please choose the description of the connected device.",
    31: "The dialog resource file of the device type is missing:",
    32: "No device descriptions were found.",
    33: "The longest barcode is wider than the page between its margins. Choose a smaller module width or rectangle.",
    34: "The barcodes would start left of the page. Check the left position of the barcodes.",
    35: "The barcodes do not fit on the page. Print fewer barcodes per page or make them lower.",
    36: "The module width is below the minimum of the Code 128 standard (0.191 mm).",
    37: "The rectangle is lower than 5 mm, the smallest bar height the Code 128 standard allows.",
    38: "The rectangle is too narrow for the longest barcode at the smallest module width of the standard.",
    39: "The rectangle is too narrow for the longest barcode with quiet zones of 2.54 mm.",
    40: "The size of the barcodes could not be worked out.",
    41: "Please confirm",
    42: "The layout settings were changed and not saved. Save them in a layout file?",
    43: "The layout file could not be saved:",
    44: "No addition to the factory profiles (3PRH0 to 3PRH9) could be loaded; the sheet is printed without one.",
    45: "The chosen factory profile could not be loaded again; no profile sheet is printed:",
    49: "Default parameter set",
    50: "The template file could not be read:",
    51: "The file was not written:",
    52: "Nothing was printed.",
    54: "The fill text does not fit a whole number of times.",
    55: "Please check the parameter description.",
    56: "Printing the parameter report...",
    58: "The parameter report has been printed.",
    61: "Yes",
    62: "No",
    63: "Cancel",
    64: "A scan angle must lie between -30.0° and 30.0°.",
    65: "The device read no code at this point. Try again?",
    66: "The laser is on. Aim it at the code at the point, then press OK to read its scan angle.",
    67: "Scan angle read: %1°",
    68: "The laser is on. Press OK to switch it off.",
    69: "The device read no code: nothing was measured.",
    70: "Deviation of the measured from the geometric opening angle: %1°",
    71: "Scan plane: ",
    72: "The measured opening angle deviates by %1° from the geometry: check the points and their scan angles.",
    73: "The parameters could not be stored permanently.",
    74: "The file %1 could not be opened.",
    75: "The picture could not be saved to %1.",
    76: "The picture could not be received or shown.",
    77: "Picture output is switched off in the device.",
    78: "The project could not be opened.",
    79: "The device refused the command.",
    80: "The command did not finish in time.",
    81: "The device reported an error while running the command.",
    82: "The region of interest could not be read.",
    83: "No device is connected.",
    84: "The device did not accept the command",
    85: "The teach-in did not succeed.",
    86: "The parameters could not be written to the device.",
    87: "This text cannot be printed as a barcode: only the characters 32 to 127 can be coded.",
    88: "This command is too long for one barcode (at most 194 characters):",
    89: "The file is no layout file of the profile sheets (a value is not a number, or fewer than one barcode a page):",
    90: "At least one barcode a page must be printed.",
    91: "The print job could not be started. Check the printer and its settings.",
    340: "The page button names an unknown device command:",
    560: "The parameters could not be read from the device; the values held before are kept.",
}
# Profiles: the messages of one load, shown together.
ERRORS.update({
    620: "The profile %1 holds errors; the parameters they concern are missing:",
    621: "... and %1 more.",
})
# Picture output.
ERRORS.update({
    515: "The picture settings describe no picture: %1.",
})

WARNINGS = {
    0: "Please note.",
    1: "Writing the file:",
    5: "The interface settings have been changed.",
    7: "Downloading the parameters to the device...",
    8: "Reading the script file:",
    9: "Uploading the parameters from the device...",
    11: "The device refused some parameter values; they keep their previous values.",
    12: "Loading the factory defaults...",
    14: "The device is busy.",
    15: "Please wait until the device is ready.",
    16: "Loading the device description...",
    17: "Looking for the factory profile closest to the parameters...",
    18: "The parameter report has been written to:",
    19: "The script file has been loaded:",
    20: "The script file names no device type (its section [DXP_Type_Target] is missing):",
    21: "The script file was written for another device type.",
    22: "Device type of the script: ",
    23: "Device type shown now: ",
    24: "The device type of the script file could not be found out.",
    25: "Its section [DXP_Type_Target] has no line \"Type=\".",
    26: "This line of the script was not stored in the parameters; commands the device family does not know are kept as extra commands:",
    27: "File and line:",
    28: "This line of a read-only section was not stored:",
    29: "This line of the extra commands is no write command and was dropped:",
    30: "This extra command sets a parameter of the profile:",
    31: "Parameter group: ",
    32: "It is sent as it stands and may change a value set by the profile.",
    33: "The device refused this extra command:",
    34: "The command was not carried out.",
    35: "A value the profile cannot hold was added to the extra commands:",
    36: "The profile cannot hold this value:",
    37: "Extra groups:",
    38: "Time|Direction|Telegram",
    39: "Save",
    40: "Choose the web browser for the help pages",
    41: "Open layout file",
    42: "Save layout file as",
    43: "Storing the parameters permanently...",
    44: "The file already exists. Overwrite it?",
    45: "Communication log",
    46: "Terminal settings",
    48: "Searching for a device...",
    49: "Device found. Press Accept to use its settings.",
    50: "No device found. Check the cable and the port, then press Start.",
    51: "The parameters have been changed. Save them first?",
    52: "Save the changes to the project?",
    53: "Framing the PC sends: start %1, stop %2",
    56: "Storing the parameters in the external memory...",
    58: "The software of the device is older than the device description expects; some parameters may not work.",
    59: "Software version expected: ",
    60: "Software version of the device: ",
    61: "Framing the device sends: start %1, stop %2",
    62: "The gateway channel %1 could not be opened.",
    63: "The gateway channel could not be closed.",
    64: "The connection was closed.",
    65: "The connection could not be set up.",
    67: "Loading the settings of the assistant...",
    68: "The settings of the assistant could not be loaded.",
    70: "OK for all",
    71: "This line of the script holds no key and value and was skipped:",
    72: "The device did not accept these parameters:",
    73: "The port %1 is in use by another program.",
    74: "The port %1 is not open.",
    75: "There is no connection to the port server: %1",
    77: "Start",
    78: "Stop",
    79: "Not searching. Press Start to search for a device.",
    80: "Accept",
    81: "The port could not be opened.",
    82: "A bus device answered but could not be taken off the bus.",
    83: "The transfer was broken off. Check the connection and transfer again.",
    84: "Settings: %1",
    85: "The device answered on %1, but the connection could not be set up on these settings.",
    86: "Automatic detection works on a serial connection only. Choose a serial port in the interface settings first.",
    87: "No device description knows the device type %1 of the file %2.",
    88: "The new IP configuration was sent to the device.",
    89: "The network scan failed.",
    92: "The network scan cannot use UDP port %1.",
    93: "The device did not confirm the new IP configuration.",
}
# Downloads: the extra command lines that are no write telegrams stay in the configuration.
WARNINGS.update({
    110: "These extra command lines are no write telegrams; they stay in the configuration and were not sent:",
})

SETUP_INFOS = {0: "Information."}
SETUP_INFOS.update({i: f"Step {i} of the device function." for i in range(1, 10)})
SETUP_INFOS.update({
    10: "Teach-in started.", 11: "Present the code to the device.", 12: "Teach-in finished.",
    13: "Teach-in failed.", 14: "Reading distance", 15: "Focus position", 16: "Code type",
    17: "Code length", 18: "Code verification", 19: "Reference code", 20: "Verification finished.",
    21: "Project", 22: "Device", 23: "Network", 24: "Controller", 25: "Project settings",
    26: "Printing", 27: "Profile sheet", 28: "Barcode", 29: "Options", 30: "Member",
    31: "Address", 32: "Device type", 33: "Script", 34: "Comment", 35: "Tool",
    36: "Command line", 37: "Page %1", 38: "Printing %1", 39: "Printed %1", 40: "Layout",
    41: "Margins", 42: "Columns", 43: "Rows", 44: "Recent files", 45: "Recent projects",
    46: "New project", 47: "Open project", 48: "Save project", 49: "Add member", 50: "Remove member",
    51: "Member settings", 52: "No recent file.",
    53: "%1 could not be written to the device.", 54: "%1 could not be read from the device.",
    55: "Network members", 56: "Background analysis", 57: "Analysis running...",
    58: "Analysis finished.", 59: "Alignment", 60: "Reading rate", 61: "Signal level",
    62: "Left", 63: "Right", 64: "Top", 65: "Bottom", 66: "Centre", 67: "Good", 68: "Poor",
    69: "Device command", 70: "Terminal", 71: "Macro", 72: "Tools", 73: "Project member",
    74: "Project device", 76: "Function", 77: "Send", 78: "Receive", 79: "Clear", 80: "Log",
    81: "Project saved.", 82: "Status", 83: "The device could not be switched into parameter mode.",
    84: "Function running...", 85: "Function finished.",
    87: "The device has switched to its terminal defaults: 9600 or 2400 baud, N, 8, 1, framed with STX and ETX.",
    88: "Save file as", 89: "Open file", 90: "Waiting for the picture from the device. Close this box to cancel.",
    92: "The picture cannot be zoomed this far.",
    93: "Code properties", 94: "Reference", 95: "Tolerance", 96: "Result", 97: "Project file",
    98: "The file %1 was saved.", 99: "Calibration", 100: "Calibration finished.",
    101: "Tool settings", 102: "Receiving the picture. Close this box to cancel.", 103: "Scanner network",
    104: "Controller network", 105: "Reader network", 107: "Device list", 108: "Member list",
    109: "Member ", 110: "Settings", 111: "Quick start", 118: "Teach-in of the region of interest",
    119: "Present the code inside the region.", 120: "Region found.", 121: "Auto-setup",
    122: "Auto-setup running...", 123: "Auto-setup finished.", 124: "Region not found.",
    126: "Regions updated.", 127: "Code properties found.", 128: "Code type",
    129: "Code length", 130: "Check digit", 131: "Print quality", 132: "Apply the results?",
})

# The device functions: their own texts, and the texts they show worded for that place.
SETUP_INFOS.update({
    1: "Choose a device function and follow its instructions.",
    21: "The device function changed parameters in the device.",
    22: "Read the parameters from the device now?",
    23: "The parameters in the device differ from those shown.",
    24: "Write the parameters shown to the device now?",
    73: "Read the parameters of every device of the open project now?",
    74: "No project is open. Detect the devices of a project now?",
    118: "Switching the reading trigger on...",
    119: "Switching the reading trigger off...",
    120: "Done.",
    124: "Opening the parametrisation...",
    126: "Closing the parametrisation...",
    127: "Auto-setup found settings.", 128: "Auto-setup found no usable settings.",
    129: "Auto-setup running...", 130: "Single scan", 131: "Repeated scans",
    132: "Continuous scanning",
    140: "The device did not answer within %1 ms.",
    141: "The settings could not be stored permanently.",
})
ERRORS.update({480: "The image-transfer program %1 could not be started.",
               481: "The dialog %1 lacks its element %2.",
               482: "The window cannot receive the device's replies: too many receivers are registered."})

# The device-function wizards: what each step tells the user.
SETUP_INFOS.update({
    2: "Auto-setup adjusts the reading to the code in front of the device.",
    3: "Place a code in the reading field, then press Next.",
    4: "The device is setting itself up...",
    5: "The device is reading the code...",
    6: "The auto-setup did not find settings that read the code well enough.",
    7: "The auto-setup found good settings for the code.",
    8: "The device shows its CP limits. Press Cancel to return it to operation.",
    9: "The device is in its adjusting mode. Press Cancel to return it to operation.",
    10: "The device is learning its background. Keep the reading field free of codes...",
    11: "The background has been taught in.",
    12: "The device could not learn its background.",
    13: "The background teach-in failed: the device did not confirm it.",
    18: "The device has read the code.",
    19: "Keep it as the match code?",
    20: "Setting the code-verification type...",
    59: "Preparing the geometry teach-in...",
    60: "The members are learning their reading geometry. Press Next when the codes have passed.",
    61: "Collecting the results of the members...",
    62: "Teach-in done",
    63: "Ending the teach-in on the members...",
    64: "Starting the teach-in on the members...",
    65: "Member not reachable",
    66: "Members for the geometry teach-in:",
    67: "Member|Result",
    68: "Project Result",
    76: "The device shows its percentage evaluation. Press Cancel to return it to operation.",
    84: "Members for the adjusting mode:",
    85: "Reading the members of the network...",
    93: "The device is carrying out the command. Please wait...",
    94: "The CMC data have been cleared.",
    95: "The device refused to clear its CMC data.",
    96: "Clearing the CMC data failed: the device did not confirm it.",
    99: "Loading the defaults failed: the device did not confirm them.",
    100: "The defaults have been loaded into the device.",
})
ERRORS.update({483: "The device has no parameter %1: the match code cannot be taught in.",
               484: "The dialog %1 or its element %2 is missing: the geometry teach-in cannot show its results."})

ASSIST_INFOS = {0: "Assistant information."}
ASSIST_INFOS.update({
    22: "The device is setting itself up for the code in front of it...",
    23: "The auto-setup of the device failed, or the device read no code afterwards.",
    24: "No code was read.",
    25: "The reading result lacks a field: %1",
    27: "The code type %1 is not one this device reads.",
    29: "The device read no code after its auto-setup: %1",
    33: "Choose the direction in which the code passes the reading field.",
    34: "The reading situation is incomplete: give the speed, the reading distance, the module width and the code height or length.",
    35: "The speed must lie between %1 and %2 m/s.",
    36: "The module width must lie between %1 and %2 mm.",
    37: "At this module width the device reads from %1 to %2 mm only.",
    38: "The code passes too fast: the device would need a scan frequency below its lowest (%1 to %2 Hz).",
    39: "Only %1 scans reach the code; at least %2 are needed.",
    40: "%1 scans reach the code.",
    56: "The device refused a command of the code search.",
    75: "Searching for a code at the focus positions of the device...",
    78: "Teaching in the background...",
    79: "The background teach-in failed.",
    84: "Sending the new IP configuration...",
    85: "Scanning the network...",
})

# The model layer's creator registry (%1: the identifier asked for).
ASSIST_INFOS.update({
    2: "No device plug-in knows the model %1.",
    8: "The device model %1 could not be set up: its description files or code types are missing.",
})

# The model layer: device models, their files, kept settings and code types.
ASSIST_INFOS.update({
    3: "Connecting to the device...",
    4: "Saving the device settings...",
    5: "Restoring the device settings...",
    6: "Loading the factory defaults...",
    7: "Loading the script file %1...",
    9: "No temporary file could be made for the device settings.",
    10: "The device settings could not be read.",
    11: "The device settings could not be saved in %1.",
    12: "The file %1 could not be loaded.",
    13: "The settings could not be sent to the device.",
    14: "The file %2 is no script file for %1.",
    16: "Sending the settings to the device...",
    18: "Writing the script file %1...",
    30: "Reading the settings of the device...",
    31: "Setting the device to its factory defaults...",
    32: "The device could not be set to its factory defaults.",
    46: "The value %2 of %1 was refused.",
    47: "The value %2 of the setting %1 was refused.",
    48: "This device does not read the code type.",
    49: "Choose a code length setting for the code type.",
    50: "The shortest code length is out of range.",
    51: "The longest code length is out of range.",
    52: "Fixed code length %1 is out of range.",
    53: "The longest code length is below the shortest.",
    54: "The code type needs even code lengths.",
    59: "The value %2 of %1 could not be sent to the device.",
    90: "No device answers on %1.",
    91: "The device settings could not be restored; they are kept in %1.",
    92: "Not downloaded: the device is offline.",
    93: "Not restored: %1.",
})

# The terminal, the macro player and the operating data.
SETUP_INFOS.update({
    69: "The device is offline: the values shown were not read from it, and nothing can be reset or sent.",
    77: "--- Display of received telegrams stopped ---",
    78: "Resume display",
    79: "Stop display",
    80: "--- Display of received telegrams resumed ---",
})
WARNINGS.update({
    14: "Operating data",
    15: "The user text was changed but not sent to the device. Send it now?",
    38: "Direction|Telegram",
    46: "Choose the configuration for the new operating mode",
})
ERRORS.update({
    505: "These lines of the macro are longer than %2 characters and were not sent: %1",
})

# The About dialog, the settings editor, the sibling programs and the parameter export.
WARNINGS.update({
    64: "The assistant could not be started. Error: ",
    65: "The assistant ended without a result: the parameters are unchanged.",
    67: "Loading the settings the assistant made...",
    68: "The settings the assistant made could not be loaded.",
})
SETUP_INFOS.update({
    55: "The assistant is running. DXP Setup waits until it ends.",
    97: "Export the parameters that differ from the factory defaults",
    98: "The parameter export %1 was written.",
})
ERRORS.update({
    540: "The settings file %1 cannot be read; it is left as it is.",
})

# Projects: the member dialog, the project file, member scripts and the member transfers.
SETUP_INFOS.update({
    25: "Store the parameter into the scripts of the ticked members:%1%2",
    30: "The project %1 was changed. Save it?",
    31: "Upload project: results", 32: "Download project: results",
    33: "New project", 34: "Open project", 72: "Save project as", 45: "Choose the base script",
    47: "Choose the script of the member",
    35: "Loading the script of the member...", 36: "The script of the member could not be loaded.",
    44: "The base script of a controller must be a script of the network controller WQE755.",
    52: "The base script of a device must not be a script of the network controller.",
    46: "The script %1 of a member is missing or cannot be used; the member is left out.%2"
        "Please check the members of the project.",
    48: "Reading member %1 into its script...", 49: "Writing the script into member %1...",
    50: "Member %1 does not answer through the gateway; it is left out.",
    51: "The transfer of %1 failed.",
    81: "Looking for the devices on the network. Please wait...",
    82: "&Save project %1",
    101: "Store the parameter %1 into the scripts of every member of the project?",
    103: "Controller network", 104: "Scanner network", 105: "Redundant controller network",
    109: "Member ", 110: "Network controller",
})
ERRORS.update({
    78: "The file is no project file: projects end in .npj, .opj or .rpj.",
    576: "The parameter could not be written into the scripts of these members:",
})

# The code pages: the title of the code verification's pop-up, followed by the list's name.
SETUP_INFOS.update({
    111: "Add to ",
})

# The alignment check.
ERRORS.update({
    561: "The points coincide or lie on one line; no angles can be computed.",
    562: "The device keeps the alignment settings %1; they could not be restored.",
})

# The network and copy wizards of the device functions.
SETUP_INFOS.update({
    14: "The controller is looking for the devices on its network. Please wait...",
    15: "The controller could not detect the devices on its network; its member list is unchanged.",
    16: "The controller found the devices on its network.",
    17: "Store the new member list in the controller?",
    70: "Member list so far: ", 71: "Member list found: ",
    81: "Searching the network for devices. Please wait...",
    56: "The parameters could not be copied.",
    57: "Copying the parameters into the external memory. Please wait...",
    58: "Copying the parameters from the external memory into the device. Please wait...",
})
# The network initialisation and its node table.
SETUP_INFOS.update({
    26: "Switching the controller into network mode. Please wait...",
    27: "The controller refused the network mode; no node was assigned.",
    28: "The network was initialised, but not every node could be assigned.",
    29: "The network was initialised.%1Every node was assigned.",
    37: "Assigning the node to its scanner. Please wait...",
    38: "Node %1 is assigned already.",
    39: "The controller knows no scanner with the serial number %1.",
    40: "Switching the controller back into operation. Please wait...",
    41: "Open network init file", 42: "The file holds no section [Network Init].",
    43: "Save network init file as",
})
ERRORS.update({
    606: "The network init file %1 cannot be read, or it is larger than a node table can be.",
    607: "These rows of %1 hold no node from 1 to 24 with a serial number of 8 characters and were left out:",
})
# The trigger cycle and the teach-in of the region of interest; 80 and 81 also for the other
# trigger commands, where " <name>!" follows 81.
ERRORS.update({
    80: "The device is busy. Please try again later.",
    81: "The device did not answer the command",
    82: "The device refused the teach-in or the change of its operating mode.",
    85: "Only the MPT175 teaches its region of interest in.",
})
SETUP_INFOS.update({
    121: "Teaching the region of interest in. Please present the code to the device...",
    122: "The region of interest was taught in; the page shows its new values.",
    123: "The region of interest could not be taught in: the device read no code.",
})
# Copying one parameter set of the page onto another.
WARNINGS.update({
    90: "The parameters were changed and not saved. Copy parameter set %1 onto set %2 all the same?",
    91: "Copying parameter set %1 onto set %2...",
})
ERRORS.update({
    563: "The parameter sets to copy are not given as two numbers 1 to 4: %1.",
})
# The image and clock page commands.
SETUP_INFOS.update({
    137: "The device clock was set to %1.",
    138: "Starting the image transfer; the device sends its stored images in a few seconds. Please wait...",
})
# Controller projects: the two controllers of a redundant pair, named so that the member dialog
# knows them as controllers (their labels hold the text of 110).
SETUP_INFOS.update({
    107: "Network controller (primary)", 108: "Network controller (secondary)",
})

# The identity lines of "Update info" on the extra commands page.
SETUP_INFOS.update({
    133: "Device type", 134: "Location name", 135: "Firmware version", 136: "Serial number",
})

# Project detection: the members a cancelled detection left out.
SETUP_INFOS.update({
    160: "The detection was cancelled. These members were not added to the project:%1",
})

# The document's save question and the current field of the one-parameter entries, the assistant's
# script for another device and the operating data a family has no dialog for.
WARNINGS.update({
    105: "Save the changes to the script %1?",
    106: "Save the changes to the script %1 of the project %2?",
    107: "Save the changes in a new script file?",
    108: "The assistant wrote settings for the device type %1, but a %2 is connected: the settings were not loaded.",
})
SETUP_INFOS.update({
    150: "No field is chosen for \"%1\". Click into a field of a page, or right-click it, then choose the entry again.",
    151: "The operating data of the %1 cannot be shown: this program has no dialog \"%2\" for them.",
})

# The help browser that did not start or ended at once with an error: the page and the setting.
ERRORS.update({
    630: "The help page %1 could not be shown: the browser %2 did not start or ended with an error. "
         "Choose the browser under Help > Choose browser... (the setting \"Browser\").",
})

# The geometry teach-in on a controller whose member list names no member, and on a device that is
# no network controller (its device type as %1).
SETUP_INFOS.update({
    190: "The controller has no members on its network: there is no member to teach in.",
    210: "The %1 is not a network controller: the geometry teach-in runs on a network controller and teaches in "
         "the members on its network.",
})

# The macro player whose line did not go out (the link to the device is closed or not ours).
ERRORS.update({
    660: "Line %1 of the macro could not be sent: the link to the device is not open. The macro was stopped "
         "there.",
})

# Time-outs of the ini file that were refused at reading: the file, the longest time-out taken.
ERRORS.update({
    650: "The settings file %1 holds time-outs below 0 or above %2 ms. They were not taken; "
         "these time-outs keep their previous values:",
})

# The tip of a page's control that holds a device value it cannot show (shown read-only as it came).
SETUP_INFOS.update({
    170: "The device holds \"%1\", which this control cannot show. The value is kept as it is and shown "
         "here as the device sent it; the control can be changed again once it holds a value it shows.",
})

# Device > Download and Upload while no device type is chosen (after File > Close): why nothing
# happens, and what the user can do.
SETUP_INFOS.update({
    200: "There are no parameters to download: no device type is chosen. Choose one in the "
         "device-type list, or open a script (File > Open...).",
    201: "No device type is chosen, and no device answered on %1 to name its type. Choose the device "
         "type in the device-type list, or check the connection (Device > Interface...).",
    202: "No device type is chosen. Choose a member of the open project in the Members menu.",
})

# A script that is not opened leaves the document as it was: another device type declined, and the
# assistant's settings for another family than the document's while no device has named its own.
WARNINGS.update({
    111: "The script file was not opened: its device type was declined. The document keeps its parameters "
         "and its device type:",
    112: "The assistant wrote settings for the device type %1, but the document is for a %2: the settings "
         "were not loaded.",
})

SECTIONS = [("Errors", ERRORS), ("Warnings", WARNINGS), ("SetupInfos", SETUP_INFOS),
            ("AssistInfos", ASSIST_INFOS)]


def main():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Numbered message texts. Written by tools/make_txts.py; edit the tables there.',
             '     Each section holds its texts by number; "0" is the text for a missing number.',
             '     "%1" and "%2" are replaced by the program. -->',
             '<gwresource>']
    for section, texts in SECTIONS:
        lines.append(f'  <text name={quoteattr(section)}>')
        for number in sorted(texts):
            lines.append(f'    <text name="{number}">{escape(texts[number])}</text>')
        lines.append('  </text>')
    lines.append('</gwresource>')
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'txts.ngw')
    with open(target, 'w', encoding='utf-8') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
