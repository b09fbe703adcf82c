/*
 * Wraps a newly made phone cart controller in the tablet's template container.
 */
#include "MZRShoppingCartViewController_iPad.h"

#include "MZRShoppingCartViewController.h"

MZRShoppingCartViewController_iPad::MZRShoppingCartViewController_iPad(QObject* parent)
    : MZRBaseVUVITemplateViewController_iPad(new MZRShoppingCartViewController, parent)
{
}
