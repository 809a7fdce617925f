/*
 * Registers the forms resources with Qt's resource system on request.
 */
#include "forms/form_resources.h"

#include <QtGlobal>

void InitFormResources() {
    Q_INIT_RESOURCE(forms);
}
