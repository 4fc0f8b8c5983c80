#include "platform/tasklists.h"

namespace tasklists {

void keepOut(QWidget *)
{
}

} // namespace tasklists
