#include "account/ServiceConfiguration.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ServiceConfiguration, TheNearestSourceWinsAndFlagsLeaveTheArguments)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"moltiva.conf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("service=https://file.es\nsite=https://web.file.es\nadministrator=a@b.es\n"
               "largestPost=2.5\n");
    file.close();
    const auto quiet = qScopeGuard([] { qunsetenv("MOLTIVA_SERVICE_URL"); });

    QStringList none;
    EXPECT_FALSE(takenConfiguration(none, folder.filePath(u"absent"_s)).service);
    EXPECT_EQ(takenConfiguration(none, folder.filePath(u"absent"_s)).largestPost, 100'000'000);
    EXPECT_EQ(takenConfiguration(none, path).largestPost, 2'500'000);
    EXPECT_EQ(takenConfiguration(none, path).service, QUrl(u"https://file.es"_s));
    EXPECT_EQ(takenConfiguration(none, path).siteName, u"Web.file.es"_s);
    EXPECT_EQ(takenConfiguration(none, path).administratorEmail, u"a@b.es"_s);
    qputenv("MOLTIVA_SERVICE_URL", "https://env.es");
    EXPECT_EQ(takenConfiguration(none, path).service, QUrl(u"https://env.es"_s));
    QStringList arguments{
        u"login"_s,   u"--service"_s, u"http://127.0.0.1:8"_s, u"--site=https://s.es"_s,
        u"--email"_s, u"x"_s};
    const ServiceConfiguration taken = takenConfiguration(arguments, path);
    EXPECT_EQ(taken.service, QUrl(u"http://127.0.0.1:8"_s));
    EXPECT_EQ(taken.site, QUrl(u"https://s.es"_s));
    EXPECT_EQ(arguments, (QStringList{u"login"_s, u"--email"_s, u"x"_s}));
}

TEST(ServiceConfiguration, RefusesWhatWouldSendPasswordsInTheClear)
{
    for (const QString& address :
         {u"http://tallerio.example"_s, u"file:///etc"_s, u"tallerio"_s, u""_s, u"https://"_s,
          u"https://me:secret@x.es"_s, u"http://127.0.0.1.evil.example"_s}) {
        QStringList arguments{u"--service"_s, address};
        const ServiceConfiguration taken = takenConfiguration(arguments, {});
        EXPECT_NE(taken.problem, QString()) << address.toStdString();
        EXPECT_FALSE(taken.service.has_value());
    }
}
