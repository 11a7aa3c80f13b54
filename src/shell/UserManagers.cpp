/*
 * Counts the users who may still manage users and groups. It runs on the shared query DM->Aselect,
 * which it clears first and closes again before returning.
 */
#include "UserManagers.h"

#include "UDM.h"

const char *const UserManagers::LastManagerText =
    "Harus tetap ada sedikitnya satu user yang bisa membuka Group Akses dan User Program;"
    " perubahan ini dibatalkan.";

int UserManagers::Count()
{
    DataSet &q = DM->Aselect;
    q.Clear();
    q.Add(QStringLiteral("SELECT COUNT(*) AS n FROM tbluser u"));
    q.Add(QStringLiteral("WHERE (SELECT COUNT(*) FROM tblmenu m WHERE m.dgroup = u.dgroup"));
    // A user counts when their group has exactly three tblmenu rows among the listed tags with
    // flag equal to :allowed, which is bound to true.
    q.Add(QStringLiteral("AND m.menutag IN (3, 32, 33) AND m.flag = :allowed) = 3"));
    q.ParamByName(QStringLiteral("allowed"), true);
    q.Open();
    const int managers = q.FieldByName(QStringLiteral("n")).AsInteger();
    q.Close();
    return managers;
}
