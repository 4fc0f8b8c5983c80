#ifndef QTSETTINGS_H
#define QTSETTINGS_H

#include <QDialog>

class QtBlobmere;

// The configure-mode dialog: build date, system, a live copy of the scene,
// a link, OK and About.
class QtSettings : public QDialog
{
    Q_OBJECT

public:
    explicit QtSettings(QWidget *parent);
    ~QtSettings() override;

private:
    QtBlobmere *livePreview;   // owned by its Qt parent; null without OpenGL
};

#endif // QTSETTINGS_H
