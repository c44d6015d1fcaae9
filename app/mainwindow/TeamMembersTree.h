#pragma once
// The member tree that Manage Team hands to the synchronisation engine: under an unnamed root one
// "Resource" element per resource of the project, in the project's resource order, material
// resources and the placeholder resource "Unassigned" (a member of no team) left out. Each "Resource" holds "ResourceName", "ResourceEmail", "ResourceRole",
// "ResourceJobTitle" and "ResourceDepartment" with the resource's values as UTF-8 text (an empty
// value gives an element without text); the node type keeps them sorted by name. The node type
// takes a text that begins with "<" for markup, so the characters that would read as markup are
// escaped as entities, as in every tree the program hands out.

#include "sdk/XmlNode.h"

class IProject;

// The tree of the project's members; a root without children for a null project.
CXmlNode buildTeamMembersTree(const IProject *project);
