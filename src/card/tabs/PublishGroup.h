#pragma once

class QWidget;

namespace zorbin {

struct CardContext;

// The group "פרסום" of the titles tab: the address the web catalog and the PDF are published
// to (`txtPublishUrl`), the user (`txtPublishUser`), the password, shown as dots
// (`txtPublishPassword`), and the SFTP key file (`txtPublishKey`) with its chooser
// (`cmdPublishKey`). `context` must outlive the group.
QWidget *buildPublishGroup(CardContext &context, QWidget *parent);

} // namespace zorbin
