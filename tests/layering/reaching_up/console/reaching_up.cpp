// A unit of the console layer that reaches the tool windows above it by a relative path: the
// layering check must refuse it.
#include "../toolwindows/table_form.h"
