<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>«Preferisco vivere nella mia piccola bolla, nella mia realtà.»</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>Compilato oggi, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>Compilato ieri, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>Compilato il %1, %2 giorno fa</numerusform>
            <numerusform>Compilato il %1, %2 giorni fa</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL non è disponibile.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>In esecuzione su </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform> con %1 thread.</numerusform>
            <numerusform> con %1 thread.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Informazioni...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>Anteprima in tempo reale</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>La scena animata del salvaschermo: sfere morbide che fluttuano e si fondono l’una nell’altra mentre la telecamera gira loro intorno.</translation>
    </message>
</context>
</TS>
