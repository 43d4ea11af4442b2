#include "imagetransfer/viewer/DecodeThread.h"

#include "imagetransfer/server/FileUtils.h"

CDecodeResult DecodeForView(const CDecodeRequest& request)
{
    CDecodeResult result;
    result.serial = request.serial;
    result.path = request.path;
    result.missing = !FileExists(request.path);
    if (!result.missing)
        result.decoded = DecodeImageFile(request.path, request.limits);
    return result;
}

CDecodeThread::CDecodeThread(Finished finished)
    : CJobThread("DecodeThread"),
      m_pFinished(std::make_unique<CHandBackQueue<CDecodeResult>>(std::move(finished)))
{
    Start();
}

CDecodeThread::~CDecodeThread()
{
    Quit();
    m_pFinished.reset();  // results still on their way are dropped with it
}

void CDecodeThread::SetBeforeDecode(std::function<void(const CDecodeRequest&)> hook)
{
    std::lock_guard lock(m_hookMutex);
    m_beforeDecode = std::move(hook);
}

void CDecodeThread::Handle(CDecodeRequest& request)
{
    std::function<void(const CDecodeRequest&)> hook;
    {
        std::lock_guard lock(m_hookMutex);
        hook = m_beforeDecode;
    }
    if (hook)
        hook(request);
    m_pFinished->Push(DecodeForView(request));
}
