// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <string>

namespace testing_support {

// Checks one part of a .docx package against the content models of the ECMA-376 schemas
// (wml.xsd, opc-coreProperties.xsd, shared-documentPropertiesExtended.xsd, opc-contentTypes.xsd,
// opc-relationships.xsd) for the elements that winword writes: the part is well-formed, every
// element with children is one whose model is known here, each child is one that its parent
// may hold, in the order that the schema's sequence gives, and only those that may repeat come
// more than once. Gives the first fault, or "" when there is none.
std::string checkSchemaOrder(const QByteArray& part);

} // namespace testing_support
