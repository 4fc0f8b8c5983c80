#include "app/qtpreview.h"

QtPreview::QtPreview(const QString &handleText, QWidget *parent)
    : QtBlobmere(parent)
    , previewHandle(quintptr(handleText.toLongLong(nullptr, 10)))
{
    setWindowFlags(Qt::FramelessWindowHint);
}

QtPreview::~QtPreview() = default;
