<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>אודות</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>”אני מעדיף לחיות בבועה הקטנה שלי, במציאות שלי.“</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>נבנה היום, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>נבנה אתמול, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>נבנה ב־%1, לפני %2 יום</numerusform>
            <numerusform>נבנה ב־%1, לפני %2 ימים</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL אינו זמין.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>הגדרות</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>פועל על </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform> עם %1 תהליכון.</numerusform>
            <numerusform> עם %1 תהליכונים.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>אודות...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>תצוגה מקדימה חיה</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>הסצנה המונפשת של שומר המסך: כדורים רכים שנסחפים ונמסים זה לתוך זה בזמן שהמצלמה מקיפה אותם.</translation>
    </message>
</context>
</TS>
