<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>O programie</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>„Wolę żyć we własnej małej bańce, we własnej rzeczywistości.”</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>Zbudowano dziś, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>Zbudowano wczoraj, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>Zbudowano %1, %2 dzień temu</numerusform>
            <numerusform>Zbudowano %1, %2 dni temu</numerusform>
            <numerusform>Zbudowano %1, %2 dni temu</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL jest niedostępny.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>Działa w systemie </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform> z użyciem %1 wątku.</numerusform>
            <numerusform> z użyciem %1 wątków.</numerusform>
            <numerusform> z użyciem %1 wątków.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>O programie...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>Podgląd na żywo</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>Animowana scena wygaszacza ekranu: miękkie kule, które dryfują i stapiają się ze sobą, podczas gdy kamera krąży wokół nich.</translation>
    </message>
</context>
</TS>
