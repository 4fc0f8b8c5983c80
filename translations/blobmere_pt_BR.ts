<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>“Prefiro viver na minha própria bolhinha, na minha própria realidade.”</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>Compilado hoje, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>Compilado ontem, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>Compilado em %1, há %2 dia</numerusform>
            <numerusform>Compilado em %1, há %2 dias</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>O OpenGL não está disponível.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>Executando em </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform> com %1 linha de execução.</numerusform>
            <numerusform> com %1 linhas de execução.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Sobre...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>Pré-visualização ao vivo</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>A cena animada do protetor de tela: esferas suaves que flutuam e se fundem umas nas outras enquanto a câmera gira ao redor delas.</translation>
    </message>
</context>
</TS>
