<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>Over</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>‘Ik leef liever in mijn eigen kleine bubbel, in mijn eigen werkelijkheid.’</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>Vandaag gebouwd, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>Gisteren gebouwd, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>Gebouwd op %1, %2 dag geleden</numerusform>
            <numerusform>Gebouwd op %1, %2 dagen geleden</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL is niet beschikbaar.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>Draait op </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform> met %1 draad.</numerusform>
            <numerusform> met %1 draden.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Over...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>Live-voorbeeld</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>De bewegende scène van de schermbeveiliging: zachte bollen die drijven en in elkaar overvloeien terwijl de camera om ze heen draait.</translation>
    </message>
</context>
</TS>
