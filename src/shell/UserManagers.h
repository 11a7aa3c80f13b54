#pragma once

// Someone must always be able to open "Group Akses" and "User Program": the
// users whose group holds the rights of both and of their menu, "Utilitas".
namespace UserManagers {

// The users who may manage users and groups now (read within the caller's transaction).
int Count();

extern const char *const LastManagerText;

}
