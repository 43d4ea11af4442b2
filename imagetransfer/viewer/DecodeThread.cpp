/*
 * Reads and decodes one picture for the Image View, parsing its diagnostic XML on a second thread
 * in the meantime, and runs that work on a job thread whose results go back through a hand-back
 * queue. DecodeForView fills the file fields itself while ReadXml fills only the XML fields, and
 * it waits for the worker before returning. CDecodeThread makes its queue before starting the
 * thread and quits the thread before dropping the queue.
 */
#include "imagetransfer/viewer/DecodeThread.h"

#include "imagetransfer/base/FileUtils.h"

#include <future>
#include <system_error>

namespace {

// Fills only the XML members of the result: the decoding fills the others meanwhile.
void ReadXml(const CDecodeRequest& request, CDecodeResult& result)
{
    auto file = std::make_shared<diagxml::CXmlFile>();
    file->m_sPath = request.xmlPath;
    // Any read or parse error leaves every XML member empty, so the result carries no XML.
    if (!file->ReadAndParse() || !file->GetLastError().empty())
        return;
    if (request.xmlRead)
        request.xmlRead(std::shared_ptr<const diagxml::CXmlObject>(file, &file->m_document));
    auto overlay = std::make_unique<CDiagOverlay>();
    overlay->m_visibility = request.visibility;
    overlay->m_nFontScale = request.fontScale;
    // The overlay keeps a plain pointer into the file; it stays valid while xmlFile travels with
    // it in the result.
    overlay->m_pXmlFile = file.get();
    overlay->ReadElementTree(file->m_document.GetRoot(), nullptr);
    result.builtWith = request.visibility;
    result.builtFontScale = request.fontScale;
    result.overlay = std::move(overlay);
    result.xmlFile = std::move(file);
}

}  // namespace

CDecodeResult DecodeForView(const CDecodeRequest& request)
{
    CDecodeResult result;
    result.serial = request.serial;
    result.path = request.path;
    result.xmlPath = request.xmlPath;
    std::future<void> xml;
    if (!request.xmlPath.empty()) {
        try {
            // Both captures are references; they stay valid because the future is waited on before
            // result leaves this function. ReadXml touches only the XML members while this thread
            // writes missing and decoded.
            xml = std::async(std::launch::async, [&request, &result] { ReadXml(request, result); });
        } catch (const std::system_error&) {
            // No thread to be had: the page reads it when it shows the picture.
        }
    }
    result.missing = !FileExists(request.path);
    if (!result.missing)
        result.decoded = DecodeImageFile(request.path, request.limits);
    // get also rethrows anything ReadXml threw.
    if (xml.valid())
        xml.get();
    return result;
}

CDecodeThread::CDecodeThread(Finished finished)
    : CJobThread("DecodeThread"),
      m_pFinished(std::make_unique<CHandBackQueue<CDecodeResult>>(std::move(finished)))
{
    // The queue already exists here, so the thread never sees it null.
    Start();
}

CDecodeThread::~CDecodeThread()
{
    // Quit first, so that no Handle is still pushing when the queue goes.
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
        // The hook is copied under the lock and run outside it, so a hook that holds the thread
        // does not block SetBeforeDecode.
        hook = m_beforeDecode;
    }
    if (hook)
        hook(request);
    m_pFinished->Push(DecodeForView(request));
}
