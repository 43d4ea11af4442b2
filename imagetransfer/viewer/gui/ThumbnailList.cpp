#include "imagetransfer/viewer/gui/ThumbnailList.h"

#include "imagetransfer/gui/AnchorDialog.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CThumbnailListCtrl::CThumbnailListCtrl(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setWrapping(true);
    setSpacing(8);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No erase by the system between frames (it would flicker under a stream of live images): the
    // paint below fills the background itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void CThumbnailListCtrl::paintEvent(QPaintEvent* event)
{
    {
        // Between and after the items, and where items were before a Clear View or a resize, the
        // background shows: nothing of an earlier frame or of the page below stays.
        QPainter painter(viewport());
        painter.fillRect(event->rect(), viewport()->palette().brush(viewport()->backgroundRole()));
    }
    QListWidget::paintEvent(event);
}

void CThumbnailListCtrl::SetThumbnailSize(int size)
{
    setIconSize(QSize(size, size));
}

CThumbnailProgressDlg::CThumbnailProgressDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Loading Thumbnails..."));
    setObjectName(QStringLiteral("dlg%1").arg(kTemplateId));
    auto* layout = new QVBoxLayout(this);
    m_pText = new QLabel(tr("Progress: - / -"), this);
    m_pText->setObjectName(CAnchorDialog::ControlName(kText));
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(CAnchorDialog::ControlName(kBar));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(CAnchorDialog::ControlName(2));
    layout->addWidget(m_pText);
    layout->addWidget(m_pBar);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CThumbnailProgressDlg::exec()
{
    m_bOpen = true;
    return QDialog::exec();
}

void CThumbnailProgressDlg::UpdateProgress(int done, int total)
{
    m_pText->setText(tr("Progress: %1 / %2").arg(done).arg(total));
    m_pBar->setRange(0, total);
    m_pBar->setValue(done);
    if (done == total) {
        m_bOpen = false;
        m_pText->setText(tr("Progress: - / -"));
        m_pBar->setValue(0);
        accept();
    }
}

void CThumbnailProgressDlg::reject()
{
    m_bOpen = false;
    QDialog::reject();
}
