#pragma once
// Resource fields by field identifier (e_ColumnType): their text, whether and how they can be
// edited, the editor data a cell editor opens on, and writing an edited value back through the
// resource's setters (each an undoable engine edit). Free functions over the model interfaces;
// they keep nothing between calls.
//
// Handled: the common fields 1-27 as far as they apply to resources, the resource fields
// 8193-8210 and, for texts, the project values 0x6000-0x6008 and 0x7000-0x7002. Other
// identifiers give an empty text, no editor and no effect. A material resource (type 2) shows
// empty texts for the fields that only a work resource has.

#include "fields/ColumnTypes.h"

#include <QModelIndex>
#include <QString>
#include <QVariant>

class IFieldDocument;
class IFieldEditDocument;
class IResource;
class QAbstractItemModel;

QString resourceFieldText(e_ColumnType field, IResource *resource, IFieldDocument *document);
// Whether the field can ever be edited.
bool isEditableResourceField(e_ColumnType field);
// Whether the field can be edited for this resource (null: for a resource not yet made).
bool canEditResourceField(e_ColumnType field, IResource *resource);
// The editor data for the cell; invalid when the field cannot be edited here or has no editor.
QVariant resourceFieldData(IFieldEditDocument *document, IResource *resource, e_ColumnType field,
                           QAbstractItemModel *model, const QModelIndex &cell);
// The refusal of a text that is no value of the field, whatever resource it would go to (a number,
// Max Units, or a choice that names no item of its list: the document's base calendars for the
// base calendar); empty when the field can read it. Only texts are judged. Every write of a
// resource field passes through it, and so does a text typed into a row without a resource before
// the resource is made.
QString resourceFieldValueRefusal(e_ColumnType field, const QVariant &value, IFieldEditDocument *document);
// Writes the value through the resource's setters. Nothing for field 0, a null resource or a null
// document. An unreadable Max Units text warns "You have entered invalid max units value" and
// changes nothing; refusals of the setters and edits pass on.
void setResourceFieldValue(e_ColumnType field, IResource *resource, IFieldEditDocument *document,
                           const QVariant &value);
