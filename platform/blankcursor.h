#ifndef BLANKCURSOR_H
#define BLANKCURSOR_H

class QCursor;

// The cursor of a window that shows no pointer, on the platform the
// application runs on. Call once the application object exists.
QCursor blankCursor();

#endif // BLANKCURSOR_H
