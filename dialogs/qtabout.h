#ifndef QTABOUT_H
#define QTABOUT_H

#include <QDialog>

// The credits the settings dialog's About button opens: author, two links and
// a quotation.
class QtAbout : public QDialog
{
    Q_OBJECT

public:
    explicit QtAbout(QWidget *parent);
    ~QtAbout() override;
};

#endif // QTABOUT_H
