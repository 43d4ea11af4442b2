#pragma once
// DeviceDetection: finding the device on the document's connection - the CAN gateway's channel,
// the serial baud rate and the device on a serial network - and reading what was found. The
// reading may set another device type, which replaces the document's session: the class asks the
// document for the interface at every step.

class CAutoDetect;
class CDeviceDoc;

class DeviceDetection {
public:
    explicit DeviceDetection(CDeviceDoc& document) : m_rDocument(document) {}
    DeviceDetection(const DeviceDetection&) = delete;
    DeviceDetection& operator=(const DeviceDetection&) = delete;

    // The chosen channel as a number; 0 when cancelled or the gateway did not switch.
    int ThroughCAN();
    int AutoBaudDetect();
    int NetworkDetect();

private:
    // The detection dialog with the detector; its result.
    int RunDetection(CAutoDetect& detector);
    // Whether the user wants the device the detection found read now.
    bool AskToUploadFound(const char* title);

    CDeviceDoc& m_rDocument;
};
