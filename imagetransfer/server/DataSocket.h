#pragma once
// One FTP data transfer: a listing, a download or an upload, over a connection that the client opened
// (passive) or that the server opened to the client (active). Lives on its session's thread.
// An upload is written under a temporary name and gets its real name only when it is complete.

#include "imagetransfer/base/QPCTimer.h"
#include "imagetransfer/server/SocketHandle.h"

#include <cstdint>
#include <string>
#include <vector>

class CControlSocket;

class CDataSocket {
public:
    enum Kind : int { kList = 0, kRetr = 1, kStor = 2, kNone = 99 };
    enum Mode : int { kIdle = 0, kSendingText = 1, kSendingFile = 2, kReceiving = 3, kFailed = 4 };

    // bufferSize: the bytes read at a time; receiveBufferKb: the kernel's receive buffer setting
    // (see sockets::FixReceiveBuffer).
    CDataSocket(CControlSocket* owner, int kind, std::string data, std::size_t bufferSize, int receiveBufferKb);
    ~CDataSocket();
    CDataSocket(const CDataSocket&) = delete;
    CDataSocket& operator=(const CDataSocket&) = delete;

    // Passive: listen on the control connection's local address; the port is chosen from the range
    // (0, 0 = any). Only the control peer's address may connect.
    bool Listen(const std::string& localAddress, const std::string& allowedPeer, int portMin, int portMax);
    int GetListenPort() const { return m_nListenPort; }
    // Active: connect to the client, optionally from a given local port (falls back to any port).
    bool Connect(const std::string& remoteAddress, int remotePort, const std::string& localAddress, int localPort,
                 int* error);

    void SetData(std::string data) { m_sData = std::move(data); }
    bool StartTransfer(int kind);

    // Poll support for the session loop.
    int GetPollFd() const;
    short GetPollEvents() const;
    void OnPollEvent(short revents);

    int GetMode() const { return m_nMode; }
    bool IsConnected() const { return m_bActive; }
    bool IsTransferRunning() const;
    // Ends an upload that is still running: its partial file goes, and the failure is counted.
    void Abort();

private:
    void OnAccept();
    void OnConnect();
    void OnSend();
    void OnReceive();
    void SendText();
    void SendFile();
    bool OpenUploadFile();
    bool FinishUpload();
    void AbortUpload();
    void DiscardUploadFile();
    void Release();
    std::string TimingLine(bool upload, std::uint64_t size) const;

    CControlSocket* m_pOwner;
    CSocketHandle m_listen;
    CSocketHandle m_socket;
    CSocketHandle m_file;
    std::string m_sAllowedPeer;
    int m_nListenPort = 0;
    bool m_bConnecting = false;
    CQPCTimer m_createWatch, m_connectWatch, m_transferWatch, m_closeWatch;
    int m_nKind = kNone;
    std::size_t m_nBufferSize;
    int m_nReceiveBufferKb;
    bool m_bNotReleased = true;
    bool m_bActive = false;
    std::uint64_t m_nSent = 0;
    std::uint64_t m_nReceived = 0;
    std::uint64_t m_nTotal = 0;
    int m_nMode = kIdle;
    int m_nOpenError = 0;  // errno of the last failed open of an upload file
    std::string m_sData;
    std::string m_sFolder;        // upload folder with its trailing separator
    std::string m_sFileName;
    // The upload's folder stays open, so that an upload whose folder is renamed meanwhile still lands in it.
    CSocketHandle m_folder;
    std::string m_sTempName;      // the name an upload has in its folder until it is complete
    std::uint32_t m_nCreateTime = 0, m_nConnectTime = 0, m_nTransferTime = 0, m_nCloseTime = 0;
};
